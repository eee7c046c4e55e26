/*
 * Checks that a FolderLock keeps other processes out, by forking children that take the lock and
 * report its status through their exit code or a pipe. The tests cover release at the end of a
 * scope, release when the holder is killed, and a symbolic link lying where the lock file goes.
 */
#include "engine/os/FolderLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;
using testsupport::TempDataFolders;

// The lock's status as another process finds it.
FolderLock::Status StatusInAnotherProcess(const fs::path& folder)
{
    pid_t child = ::fork();
    // The child leaves through _exit, which skips exit handlers and the destructors of the objects
    // copied by fork, so cleaning up is left to the parent.
    if (child == 0) {
        FolderLock lock(folder);
        ::_exit(int(lock.status()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return FolderLock::Status(WEXITSTATUS(status));
}

TEST(FolderLockTest, OneProcessAtATimeHoldsAFolder)
{
    TempDataFolders folders;
    const fs::path folder = folders.user() / "grove";
    {
        FolderLock lock(folder);
        EXPECT_EQ(lock.status(), FolderLock::Status::Held) << lock.error();
        EXPECT_EQ(StatusInAnotherProcess(folder), FolderLock::Status::Busy);
    }
    EXPECT_EQ(StatusInAnotherProcess(folder), FolderLock::Status::Held) << "released with the lock";
}

TEST(FolderLockTest, AKilledHolderLeavesNoLockBehind)
{
    TempDataFolders folders;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        FolderLock lock(folders.user());
        char held = lock.status() == FolderLock::Status::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried the lock, so the check for Busy below cannot run too early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(folders.user()).status(), FolderLock::Status::Busy);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Tried only after waitpid has reaped the holder, because kill can return before the process
    // is gone.
    EXPECT_EQ(FolderLock(folders.user()).status(), FolderLock::Status::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLockTest, ALinkPlantedUnderTheLockNameIsNeverFollowed)
{
    TempDataFolders folders;
    const fs::path target = folders.root() / "target";
    TempDataFolders::writeFile(target, "keep");
    fs::create_symlink(target, folders.user() / FolderLock::kFileName);
    FolderLock lock(folders.user());
    EXPECT_EQ(lock.status(), FolderLock::Status::Failed);
    EXPECT_FALSE(lock.error().empty());
    EXPECT_EQ(TempDataFolders::readFile(target), "keep");
}

} // namespace
