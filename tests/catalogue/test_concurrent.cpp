// Several engineers on one catalogue, each in a process of his own: a post or a delete over
// a row that someone else changed or deleted since it was read is refused, names the row and
// overwrites nothing; a refresh brings in the others' rows.
// The suite runs against the file and, under the test set-up's server, against the server.
#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace cardan::catalogue;
using cardan::fixtures::ProgramDir;
using cardan::fixtures::require;

namespace {

// Runs the other engineer's program to its end; its output and exit status.
struct Finished {
    int exitCode = -1;
    std::string output;
};

Finished runOther(const std::vector<std::string>& arguments) {
    std::string command;
    for (const std::string& argument : arguments)
        command += "'" + argument + "' ";
    Finished finished;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return finished;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        finished.output += buffer;
    const int status = ::pclose(pipe);
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

struct OtherEngineer {
    const char* what;
    int otherRow; // 0-based row the other engineer works on
    std::vector<std::string> action;
    const char* refusal; // "" when our post or delete must go through
};

// Two power units, each with a model, so that the check compares models too.
class TwoPowerUnits : public ::testing::TestWithParam<OtherEngineer> {
  protected:
    void SetUp() override {
        cardan::fixtures::makeCatalogue(dir);
        ASSERT_TRUE(catalogue.connect().ok());
        Dataset& kpp = catalogue[DatasetId::Query_KPP];
        for (const char* designation : {"КПП-1", "КПП-2"}) {
            require(kpp.append(), "append");
            require(kpp.writeText("Obozn", designation), "write");
            require(kpp.writeText("Opisanie", "заводское"), "write");
            require(kpp.writeNumber("L", 512.25), "write");
            require(kpp.storeModel("3D", Bytes(100000, 0x5A)), "model");
            require(kpp.post(), "post");
        }
    }

    ProgramDir dir;
    Catalogue catalogue{dir.path()};

    // Runs the other engineer's action on his row, as read by `kpp`.
    void otherEngineerActs(const Dataset& kpp) {
        const OtherEngineer& other = GetParam();
        const std::int64_t otherKey = std::get<std::int64_t>(kpp.value(other.otherRow, 0));
        std::vector<std::string> arguments{CATALOGUE_ROW_EDITOR, dir.path().string(),
                                           std::to_string(otherKey)};
        arguments.insert(arguments.end(), other.action.begin(), other.action.end());
        const Finished finished = runOther(arguments);
        ASSERT_EQ(finished.exitCode, 0) << finished.output;
    }
};

class ConcurrentPost : public TwoPowerUnits {};
class ConcurrentDelete : public TwoPowerUnits {};

TEST_P(ConcurrentPost, IsRefusedOnlyOverARowSomeoneElseChanged) {
    const OtherEngineer& other = GetParam();
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    ASSERT_TRUE(kpp.first().ok());
    const std::int64_t ourKey = kpp.key();
    // We begin to change the first row; meanwhile the other engineer posts.
    ASSERT_TRUE(kpp.writeText("Opisanie", "наше описание").ok());
    const std::int64_t otherKey = kpp.value(other.otherRow, 0) == Value{}
                                      ? 0
                                      : std::get<std::int64_t>(kpp.value(other.otherRow, 0));
    std::vector<std::string> arguments{CATALOGUE_ROW_EDITOR, dir.path().string(),
                                       std::to_string(otherKey)};
    arguments.insert(arguments.end(), other.action.begin(), other.action.end());
    const Finished finished = runOther(arguments);
    ASSERT_EQ(finished.exitCode, 0) << finished.output;

    const Status posted = kpp.post();
    Catalogue restarted(dir.path());
    ASSERT_TRUE(restarted.connect().ok());
    Dataset& stored = restarted[DatasetId::Query_KPP];
    if (*other.refusal == '\0') {
        ASSERT_TRUE(posted.ok()) << posted.message();
        ASSERT_TRUE(stored.first().ok());
        EXPECT_EQ(stored.readText("Opisanie"), "наше описание");
        return;
    }
    ASSERT_FALSE(posted.ok());
    EXPECT_NE(posted.message().find(other.refusal), std::string::npos) << posted.message();
    EXPECT_NE(posted.message().find("«КПП-1»"), std::string::npos) << posted.message();
    EXPECT_NE(posted.message().find("код " + std::to_string(ourKey)), std::string::npos)
        << posted.message();
    // Our change stays pending, to be kept or dropped; theirs stays in the catalogue.
    EXPECT_EQ(kpp.state(), DatasetState::Edit);
    EXPECT_EQ(kpp.readText("Opisanie"), "наше описание");
    for (int n = 1; n <= stored.recordCount(); ++n) {
        ASSERT_TRUE(stored.goTo(n).ok());
        EXPECT_NE(stored.readText("Opisanie"), "наше описание");
    }

    // Dropping our change and reading again brings in the other engineer's row as it is
    // now, and a change over it goes through.
    kpp.cancel();
    ASSERT_TRUE(kpp.refresh().ok());
    EXPECT_EQ(kpp.recordCount(), stored.recordCount());
    if (kpp.key() == ourKey) {
        EXPECT_EQ(kpp.readText("Obozn"), "Чужой КПП");
        ASSERT_TRUE(kpp.writeText("Opisanie", "наше, поверх чужого").ok());
        ASSERT_TRUE(kpp.post().ok());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engineers, ConcurrentPost,
    ::testing::Values(OtherEngineer{"ChangedTheSameRow",
                                    0,
                                    {"edit", "Obozn", "Чужой КПП"},
                                    "изменена другим пользователем"},
                      OtherEngineer{
                          "DeletedTheSameRow", 0, {"delete"}, "удалена другим пользователем"},
                      OtherEngineer{"ChangedAnotherRow", 1, {"edit", "Obozn", "Чужой КПП"}, ""},
                      OtherEngineer{"DeletedAnotherRow", 1, {"delete"}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(ConcurrentDelete, IsRefusedOnlyOverARowSomeoneElseChanged) {
    const OtherEngineer& other = GetParam();
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    ASSERT_TRUE(kpp.first().ok());
    const std::int64_t ourKey = kpp.key();
    // We have read the first row; meanwhile the other engineer posts, then we delete.
    otherEngineerActs(kpp);
    if (HasFatalFailure())
        return;

    const Status deleted = kpp.remove();
    Catalogue restarted(dir.path());
    ASSERT_TRUE(restarted.connect().ok());
    Dataset& stored = restarted[DatasetId::Query_KPP];
    const int othersLeft = other.action[0] == "delete" ? 1 : 2;
    if (*other.refusal == '\0') {
        ASSERT_TRUE(deleted.ok()) << deleted.message();
        EXPECT_EQ(kpp.recordCount(), 1);
        ASSERT_EQ(stored.recordCount(), othersLeft - 1);
        if (stored.recordCount() == 1) {
            EXPECT_NE(stored.key(), ourKey);
            EXPECT_EQ(stored.readText("Obozn"), "Чужой КПП");
        }
        return;
    }
    ASSERT_FALSE(deleted.ok());
    EXPECT_NE(deleted.message().find(other.refusal), std::string::npos) << deleted.message();
    EXPECT_NE(deleted.message().find("«КПП-1»"), std::string::npos) << deleted.message();
    EXPECT_NE(deleted.message().find("код " + std::to_string(ourKey)), std::string::npos)
        << deleted.message();
    // The grid keeps the row, still current; the other engineer's change stays stored.
    EXPECT_EQ(kpp.recordCount(), 2);
    EXPECT_EQ(kpp.key(), ourKey);
    EXPECT_EQ(kpp.readText("Obozn"), "КПП-1");
    ASSERT_EQ(stored.recordCount(), othersLeft);
    if (othersLeft == 2) {
        ASSERT_TRUE(stored.first().ok());
        EXPECT_EQ(stored.key(), ourKey);
        EXPECT_EQ(stored.readText("Obozn"), "Чужой КПП");
    }

    // Reading again brings in the row as it is now, and a delete over it goes through.
    ASSERT_TRUE(kpp.refresh().ok());
    EXPECT_EQ(kpp.recordCount(), othersLeft);
    if (kpp.key() == ourKey) {
        ASSERT_TRUE(kpp.remove().ok());
        Catalogue again(dir.path());
        ASSERT_TRUE(again.connect().ok());
        EXPECT_EQ(again[DatasetId::Query_KPP].recordCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engineers, ConcurrentDelete,
    ::testing::Values(OtherEngineer{"ChangedTheSameRow",
                                    0,
                                    {"edit", "Obozn", "Чужой КПП"},
                                    "изменена другим пользователем"},
                      OtherEngineer{
                          "DeletedTheSameRow", 0, {"delete"}, "удалена другим пользователем"},
                      OtherEngineer{"ChangedAnotherRow", 1, {"edit", "Obozn", "Чужой КПП"}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
