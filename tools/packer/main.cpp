// grove_packer: builds the application data folder (see Packer.h).
// Usage: grove_packer --assets DIR --generated DIR --out DIR [--package NAME]...
#include <cstdio>
#include <string>

#include "tools/packer/Packer.h"

// Exits with 2 for a bad command line, before anything is written, with 1 when `run` reports an
// error, and with 0 otherwise.
int main(int argc, char** argv)
{
    packer::Options options;
    // Arguments are taken in pairs. A repeated folder option overrides the earlier one, while each
    // `--package` adds a name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Keeps `argv[++i]` below in range: with `--out` as the sole argument, i is 1 and argc is
        // 2, so it stops here.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "grove_packer: %s needs a value\n", arg.c_str());
            return 2;
        }
        std::string value = argv[++i];
        if (arg == "--assets")
            options.assets = value;
        else if (arg == "--generated")
            options.generated = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--package")
            options.packages.push_back(value);
        else {
            std::fprintf(stderr, "grove_packer: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.assets.empty() || options.out.empty()) {
        std::fprintf(stderr, "usage: grove_packer --assets DIR --generated DIR --out DIR [--package NAME]...\n");
        return 2;
    }
    packer::Report report = packer::run(options);
    // Files written before the error remain on disk but are not printed.
    if (!report.error.empty()) {
        std::fprintf(stderr, "grove_packer: %s\n", report.error.c_str());
        return 1;
    }
    for (const auto& file : report.written)
        std::printf("grove_packer: wrote %s\n", file.string().c_str());
    return 0;
}
