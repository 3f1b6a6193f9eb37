// Durability of posts: a writer process is killed (SIGKILL) while it posts; the file it
// leaves passes the engine's integrity check and holds every post it acknowledged.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cardan::catalogue;
using cardan::fixtures::ProgramDir;

namespace {

// The child's pid and a stream over the read end of the pipe that carries its standard output. A
// pid of -1 with a null stream means the pipe could not be made.
struct Writer {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Forks. The child points its standard output at the pipe and runs CATALOGUE_POST_WRITER with the
// program directory as its only argument. If exec returns, the child leaves with 127 and does not
// go on running the test's code.
Writer startWriter(const std::filesystem::path& programDir) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(CATALOGUE_POST_WRITER, CATALOGUE_POST_WRITER, programDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent closes its copy of the write end first. Once the child is dead, no write end
    // stays open, so fscanf on this stream reaches end of file.
    return {pid, ::fdopen(pipeFds[0], "r")};
}

class KilledWriter : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledWriter, LeavesASoundFileWithEveryAcknowledgedPost) {
    ProgramDir dir;
    cardan::fixtures::makeCatalogue(dir, GetParam());
    Writer writer = startWriter(dir.path());
    ASSERT_GT(writer.pid, 0);
    ASSERT_NE(writer.out, nullptr);

    // Read acknowledgements, kill the writer in the middle of its stream, then take what
    // it had already acknowledged before it died.
    std::map<long long, long> acknowledged; // key -> set number
    // Each line the writer prints is "key number", read as an acknowledgement. A repeated key
    // overwrites its entry, so the map's size counts distinct keys.
    long long key = 0;
    long number = 0;
    // Stops after 150 distinct keys, so the kill lands while the writer is still posting.
    while (acknowledged.size() < 150 && std::fscanf(writer.out, "%lld %ld", &key, &number) == 2)
        acknowledged[key] = number;
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    // Lines the writer printed before it died are still buffered in the pipe and count as
    // acknowledged. The loop ends at end of file.
    while (std::fscanf(writer.out, "%lld %ld", &key, &number) == 2)
        acknowledged[key] = number;
    std::fclose(writer.out);
    // If the writer had exited normally, the run would not have tested a crash at all.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
    ASSERT_GE(acknowledged.size(), 150u);

    {
        // Opened with the same key as the writer and kept in its own block, so this connection
        // closes before the Catalogue opens the file.
        Database check;
        ASSERT_TRUE(check.open(databasePath(dir.path()), GetParam()).ok());
        EXPECT_EQ(check.integrityCheck(), "ok");
    }
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    std::map<long long, double> stored;
    // Records are numbered from 1 to recordCount, and each key is mapped to its X value.
    for (int n = 1; n <= koordin.recordCount(); ++n) {
        ASSERT_TRUE(koordin.goTo(n).ok());
        stored[koordin.key()] = koordin.readNumber("X");
    }
    // An acknowledged line "17 3" requires key 17 to be stored with X equal to 3.25.
    for (const auto& [ackKey, ackNumber] : acknowledged) {
        ASSERT_EQ(stored.count(ackKey), 1u) << "acknowledged post " << ackKey << " is lost";
        EXPECT_EQ(stored[ackKey], static_cast<double>(ackNumber) + 0.25);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KilledWriter, ::testing::Values("", "durable-пароль"),
                         [](const auto& info) {
                             // The test name suffix depends only on whether the parameter string
                             // is empty.
                             return std::string(info.param[0] != '\0' ? "Encrypted" : "Plain");
                         });

} // namespace
