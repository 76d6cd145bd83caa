#pragma once
#include <locale.h>

#include <string>

#include "platform/Application.h"

namespace services {

// The general date-and-time form of the user's locale (LC_ALL, else LC_TIME, else LANG), as the
// desktop game shows it in the ad log: the locale's own date, a space and its own time, e.g.
// "23.12.2026 16:05:09" for de_DE. The C and POSIX locales, an unset one and one that is not
// installed give the game's default form, "12/23/2026 4:05:09 PM".
class LocaleDateTimeFormat {
public:
    // "" reads the locale from the environment; any other name is used as given.
    explicit LocaleDateTimeFormat(const std::string& localeName = "");
    ~LocaleDateTimeFormat();
    LocaleDateTimeFormat(const LocaleDateTimeFormat&) = delete;
    LocaleDateTimeFormat& operator=(const LocaleDateTimeFormat&) = delete;

    std::string Format(const platform::LocalDateTime& t) const;
    // True when the default form is used (no usable locale of the user's own).
    bool UsesDefaultForm() const { return locale_ == static_cast<locale_t>(0); }
    const std::string& LocaleName() const { return name_; }

    static std::string DefaultForm(const platform::LocalDateTime& t);
    // The name the environment gives for LC_TIME ("" when none).
    static std::string EnvironmentLocaleName();

private:
    std::string name_;
    locale_t locale_ = static_cast<locale_t>(0);
};

}  // namespace services
