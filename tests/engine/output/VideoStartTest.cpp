#include "engine/app/VideoStart.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "Xvfb.h"

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(VideoStart, TheCLocaleStandsInWhileFontconfigKeepsTheUsersLanguage) {
    struct Case {
        const char* fcLang;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* fontLanguage;  // FC_LANG while the video starts; null: unset
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {nullptr, "", "it_IT.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"},
        {"pt", "fr_FR.UTF-8", nullptr, "de_DE.UTF-8", "pt"},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " " + (c.lcAll ? c.lcAll : "-"));
        outputtest::EnvironmentValue fcLang("FC_LANG", c.fcLang);
        outputtest::EnvironmentValue lcAll("LC_ALL", c.lcAll);
        outputtest::EnvironmentValue lcCtype("LC_CTYPE", c.lcCtype);
        outputtest::EnvironmentValue lang("LANG", c.lang);
        {
            engine::VideoStart video;
            EXPECT_EQ(variable("LC_ALL"), std::optional<std::string>("C"));
            EXPECT_EQ(variable("FC_LANG"),
                      c.fontLanguage ? std::optional<std::string>(c.fontLanguage) : std::nullopt);
            video.restoreEnvironment();
            EXPECT_EQ(variable("LC_ALL"),
                      c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
            EXPECT_EQ(variable("FC_LANG"),
                      c.fcLang ? std::optional<std::string>(c.fcLang) : std::nullopt);
        }
        EXPECT_EQ(variable("LANG"), c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
    }
}

// SDL sets the process's locale from the environment while it opens the input method; numbers
// read by other threads meanwhile keep the point as their decimal separator.
TEST(VideoStart, ALocaleTakenFromTheEnvironmentDuringTheStartIsTheCLocale) {
    outputtest::EnvironmentValue lang("LANG", "de_DE.UTF-8");
    outputtest::EnvironmentValue lcAll("LC_ALL", "de_DE.UTF-8");
    engine::VideoStart video;
    const char* taken = std::setlocale(LC_ALL, "");
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
