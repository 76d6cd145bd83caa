#include "services/LocaleDateTimeFormat.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace services {

namespace {
bool IsPlainC(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}
}  // namespace

std::string LocaleDateTimeFormat::EnvironmentLocaleName() {
    // The order the C library itself consults for LC_TIME.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

LocaleDateTimeFormat::LocaleDateTimeFormat(const std::string& localeName)
    : name_(localeName.empty() ? EnvironmentLocaleName() : localeName) {
    if (IsPlainC(name_)) return;
    locale_ = newlocale(LC_TIME_MASK, name_.c_str(), static_cast<locale_t>(0));  // 0 when not installed
}

LocaleDateTimeFormat::~LocaleDateTimeFormat() {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
}

std::string LocaleDateTimeFormat::DefaultForm(const platform::LocalDateTime& t) {
    // Month/day/year and a 12-hour clock with seconds, without leading zeros.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string LocaleDateTimeFormat::Format(const platform::LocalDateTime& t) const {
    if (UsesDefaultForm()) return DefaultForm(t);
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    // The week day, for locales whose date names it; timegm leaves the fields as they are.
    std::tm copy = tm;
    const time_t flat = timegm(&copy);
    std::tm normal{};
    if (gmtime_r(&flat, &normal)) tm.tm_wday = normal.tm_wday, tm.tm_yday = normal.tm_yday;
    char buf[128];
    const size_t n = strftime_l(buf, sizeof buf, "%x %X", &tm, locale_);
    return n > 0 ? std::string(buf, n) : DefaultForm(t);
}

}  // namespace services
