/*
 * Checks how a date and time becomes text: in the default twelve-hour form when the name gives no
 * usable locale, under the name the environment chooses, and in a locale's own form once it is
 * installed. The last two tests change environment variables of the whole process, so each notes
 * the old values first and restores them at the end.
 */
#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <string>

#include "services/LocaleDateTimeFormat.h"
#include "services/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using services::LocaleDateTimeFormat;

namespace {

const platform::LocalDateTime kAfternoon{2026, 12, 23, 16, 5, 9};

TEST(LocaleDateTimeFormat, PlainUnsetAndMissingLocalesGiveTheDefaultForm) {
    const char* names[] = {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const LocaleDateTimeFormat f(name);
        EXPECT_TRUE(f.UsesDefaultForm());
        EXPECT_EQ(f.Format(kAfternoon), "12/23/2026 4:05:09 PM");
    }
    const std::pair<platform::LocalDateTime, const char*> edges[] = {
        {{2026, 3, 7, 0, 4, 5}, "3/7/2026 12:04:05 AM"},   // midnight hour is 12 AM
        {{2026, 3, 7, 12, 0, 0}, "3/7/2026 12:00:00 PM"},  // noon is 12 PM
    };
    for (const auto& [t, text] : edges) EXPECT_EQ(LocaleDateTimeFormat::DefaultForm(t), text);
}

TEST(LocaleDateTimeFormat, TheEnvironmentChoosesTheLocaleInTheCLibrarysOrder) {
    struct Saved {
        const char* var;
        std::string value;
        bool had;
    };
    // `had` keeps a variable that was unset apart from one set to an empty string, so the end of
    // the test can unset the first kind instead of leaving it empty.
    Saved saved[] = {{"LC_ALL", "", false}, {"LC_TIME", "", false}, {"LANG", "", false}};
    for (auto& s : saved)
        if (const char* v = std::getenv(s.var)) s.value = v, s.had = true;

    struct Case {
        const char *all, *time, *lang, *expected;
    };
    // An empty variable counts as unset: in the third row LC_ALL is empty, so LC_TIME's
    // fr_FR.UTF-8 wins over LANG; in the last row LC_ALL's C beats both.
    const Case cases[] = {
        {"", "", "", ""},
        {"", "", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"C", "fr_FR.UTF-8", "de_DE.UTF-8", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setenv("LC_ALL", c.all, 1);
        setenv("LC_TIME", c.time, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(LocaleDateTimeFormat::EnvironmentLocaleName(), c.expected);
        EXPECT_EQ(LocaleDateTimeFormat().LocaleName(), c.expected);
    }
    for (const auto& s : saved)
        if (s.had)
            setenv(s.var, s.value.c_str(), 1);
        else
            unsetenv(s.var);
}

TEST(LocaleDateTimeFormat, AnInstalledLocaleUsesItsOwnDateAndTime) {
    // Where the machine has only the C locales, build the German one from the C library's sources.
    TempDir dir;
    const char* old = std::getenv("LOCPATH");
    // Copied because a later setenv may invalidate the pointer getenv returned; after that `old`
    // only tells set from unset.
    const std::string saved = old ? old : "";
    if (LocaleDateTimeFormat("de_DE.UTF-8").UsesDefaultForm()) {
        // The output folder bears the very name asked for below, because the C library searches
        // LOCPATH by locale name.
        const std::string build = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8") + " >/dev/null 2>&1";
        // Skipping returns here, before LOCPATH is changed, so nothing has to be restored.
        if (dir.path().empty() || std::system(build.c_str()) != 0)
            GTEST_SKIP() << "no German locale and none can be built";
        setenv("LOCPATH", dir.path().c_str(), 1);
    }
#if defined(__SANITIZE_ADDRESS__)
    // The C library keeps its copy of LOCPATH for good once a locale is found through it.
    __lsan::ScopedDisabler keptByTheCLibrary;
#endif
    const LocaleDateTimeFormat f("de_DE.UTF-8");
    EXPECT_FALSE(f.UsesDefaultForm());
    EXPECT_EQ(f.Format(kAfternoon), "23.12.2026 16:05:09");
    if (old)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

}  // namespace
