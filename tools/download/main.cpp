// Quorrel, the download manager.
#include "quorrel_main.h"

int main(int argc, char** argv)
{
    return Quorrel_Program(argc, argv);
}
