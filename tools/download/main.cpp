// Quorrel, the download manager.
#include "tools/download/quorrel_main.h"

int main(int argc, char** argv)
{
    return Quorrel_Program(argc, argv);
}
