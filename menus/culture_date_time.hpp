#pragma once
// Local date and time written and read in the general date-and-time form of a culture (short date with a
// four-digit year, then the time with seconds), as the daily-reward calendar stores its stamps. The device's
// culture is the process locale (LC_ALL, then LC_TIME, then LANG); en_US when none is set or it is C/POSIX.
// Dates are proleptic Gregorian in every culture, so 1 January of year 1 writes and reads back unchanged.
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace sy {

class CultureDateTime {
public:
    explicit CultureDateTime(const std::string& culture = device_culture());
    ~CultureDateTime();
    CultureDateTime(const CultureDateTime&) = delete;
    CultureDateTime& operator=(const CultureDateTime&) = delete;

    static std::string device_culture();
    const std::string& culture() const { return culture_; }
    const std::string& pattern() const { return pattern_; }

    // Times are milliseconds since 1970-01-01 UTC, shown in the device's time zone.
    std::string format(double ms) const;
    // The whole text must be one date and time of this culture; none otherwise.
    std::optional<double> parse(const std::string& text) const;
    // 1 January of year 1, midnight, local time.
    static double min_value();

private:
    std::string culture_;
    std::string pattern_;
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

}  // namespace sy
