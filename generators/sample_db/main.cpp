// Writes the bundled sample database: qov_make_sample_db <file> [draws]
#include "generators/sample_db/sample_db.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [DRAWS]\n", argv[0]);
        return 2;
    }
    // Without a second argument the default count is used; std::atoi gives 0 for text that is not
    // a number, so such text writes a database with no draws.
    const int draws = argc > 2 ? std::atoi(argv[2]) : qov_sample::kDefaultDraws;
    if (draws < 0) {
        std::fprintf(stderr, "invalid number of draws\n");
        return 2;
    }
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, draws);
    db.File_Name = argv[1];
    std::string location;
    if (!db.SaveToFile(location)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
