/*
 * The error_code overload makes a failed check count as no `data` folder, leaving the installed
 * path, itself unchecked.
 */
#include "app/AppDataFolder.h"

std::filesystem::path appDataBeside(const std::filesystem::path& program)
{
    std::filesystem::path folder = program.parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(folder / "data", ec))
        return folder / "data";
    return (folder / GROVE_DATA_FROM_PROGRAM).lexically_normal();
}
