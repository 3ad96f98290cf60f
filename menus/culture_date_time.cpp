/*
 * Builds one ICU date format for a culture and uses it both to write and to read time stamps, so a
 * text written under a culture can be read back under the same one. The constructor settles the
 * locale, the pattern and the calendar, each with a US English or built-in fallback; format() and
 * parse() then only use the result.
 */
#include "menus/culture_date_time.hpp"

#include <cstdlib>
#include <limits>

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace sy {

namespace {

// A proleptic Gregorian calendar in the default time zone: no switch to the Julian calendar in 1582.
std::unique_ptr<icu::GregorianCalendar> proleptic(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(), locale, status);
    if (U_FAILURE(status)) return nullptr;
    // The earliest possible change date puts all dates on the Gregorian side.
    cal->setGregorianChange(-std::numeric_limits<double>::max(), status);
    return cal;
}

std::string pattern_for(icu::DateTimePatternGenerator& gen, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString p = gen.getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return "";
    // Newer CLDR data puts a narrow no-break space before AM/PM; stamps are written with a plain space, as
    // older files have them.
    p.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x202F)), icu::UnicodeString(" "));
    p.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x00A0)), icu::UnicodeString(" "));
    std::string out;
    p.toUTF8String(out);
    // Always the whole year: year 1 must not read back as 2001.
    const size_t y = out.find('y');
    // In "d.M.y" the run of y starts at 4 and ends at 5, so the result is "d.M.yyyy". A time
    // pattern has no y and passes unchanged.
    if (y != std::string::npos) {
        size_t end = y;
        while (end < out.size() && out[end] == 'y') ++end;
        out.replace(y, end - y, "yyyy");
    }
    return out;
}

}  // namespace

std::string CultureDateTime::device_culture() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string name(v);
        name = name.substr(0, name.find_first_of(".@"));  // "de_DE.UTF-8" → "de_DE"
        // The first variable that is set decides: LC_ALL=C gives en_US even if LANG names another
        // culture.
        if (name.empty() || name == "C" || name == "POSIX") break;
        return name;
    }
    return "en_US";
}

CultureDateTime::CultureDateTime(const std::string& culture) : culture_(culture) {
    icu::Locale locale(culture_.c_str());
    if (locale.isBogus()) {
        culture_ = "en_US";
        locale = icu::Locale("en_US");
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        // The culture's own short date (with the whole year) and its time with seconds, joined by a space.
        pattern_ = pattern_for(*gen, "yyyyMd") + " " + pattern_for(*gen, "jmmss");
    }
    // If both halves fail only the joining space is left (size 1), and without a generator the
    // pattern is empty; both cases end up here.
    if (pattern_.size() < 3) pattern_ = "M/d/yyyy h:mm:ss a";
    status = U_ZERO_ERROR;
    format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_), locale, status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("M/d/yyyy h:mm:ss a"), icu::Locale("en_US"), status);
    }
    if (auto cal = proleptic(locale)) format_->adoptCalendar(cal.release());
    // Leniency is kept in the calendar, so this must follow adoptCalendar. Strict reading refuses
    // 31 February instead of rolling it over into March.
    format_->setLenient(false);
}

// Defined here because the header only forward-declares SimpleDateFormat, and unique_ptr needs the
// complete type to delete it.
CultureDateTime::~CultureDateTime() = default;

std::string CultureDateTime::format(double ms) const {
    icu::UnicodeString out;
    format_->format(ms, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::optional<double> CultureDateTime::parse(const std::string& text) const {
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition pos(0);
    const double ms = format_->parse(in, pos);
    // A failed parse returns 0, which is also a valid moment in 1970, so the position decides: an
    // error index, leftover text or empty input all give none.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length() || in.length() == 0) return std::nullopt;
    return ms;
}

double CultureDateTime::min_value() {
    auto cal = proleptic(icu::Locale("en_US"));
    if (!cal) return -62135596800000.0;
    // A new calendar holds the current moment; without clear() its milliseconds would survive, as
    // set() goes down to seconds only.
    cal->clear();
    cal->set(1, UCAL_JANUARY, 1, 0, 0, 0);
    UErrorCode status = U_ZERO_ERROR;
    const double ms = cal->getTime(status);
    return U_SUCCESS(status) ? ms : -62135596800000.0;
}

}  // namespace sy
