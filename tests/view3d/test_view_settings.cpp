// The 3D view's settings file: a missing file or key gives the default, a whole number of
// zero or more is taken, anything else keeps the default rather than turning the stand-ins
// on or off by accident.
#include "temp_dir.h"
#include "view3d/view_settings.h"

#include <gtest/gtest.h>

using namespace cardan;

namespace {

constexpr std::size_t kDefault = view3d::ViewSettings{}.standInAboveFaces;

struct SettingCase {
    const char* name;
    const char* text; // the file's text; nullptr: no file at all
    std::size_t faces;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

const SettingCase kCases[] = {
    {"no_file", nullptr, kDefault},
    {"no_key", "[view]\nother=5\n", kDefault},
    {"a_number", "[view]\nstandInAboveFaces=120000\n", 120000},
    {"spaces_round_it", "[view]\nstandInAboveFaces = 2000000 \n", 2000000},
    {"zero", "[view]\nstandInAboveFaces=0\n", 0},
    {"negative", "[view]\nstandInAboveFaces=-5\n", kDefault},
    {"a_word", "[view]\nstandInAboveFaces=много\n", kDefault},
    {"a_fraction", "[view]\nstandInAboveFaces=1.5\n", kDefault},
    {"empty", "[view]\nstandInAboveFaces=\n", kDefault},
    {"another_group", "[other]\nstandInAboveFaces=7\n", kDefault},
};

class ViewSettingsFile : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ViewSettingsFile, GivesTheStandInThreshold) {
    fixtures::TempDir dir;
    if (GetParam().text)
        fixtures::writeFile(dir / std::string(view3d::kViewSettingsFile), GetParam().text);
    EXPECT_EQ(view3d::readViewSettings(dir.path()).standInAboveFaces, GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewSettingsFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
