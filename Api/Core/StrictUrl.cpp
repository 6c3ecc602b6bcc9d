#include "Api/Core/StrictUrl.h"

namespace tarnvik::api {

namespace {

bool isUrlDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isUrlHostCharacter(char16_t c)
{
    return isUrlDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

bool isUrlHexDigit(char16_t c)
{
    return isUrlDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether QUrl's tolerant mode reads the text exactly as its strict mode does, so that the strict mode's
// second pass over it can be skipped: "https://", a host of letters, digits, dots and dashes with an
// optional port, then only printable ASCII that needs no percent-encoding, and every percent sign
// followed by two hex digits. The two modes differ only on what this excludes (the characters strict
// mode refuses, percent signs in the host, brackets in the authority); anything else, an IPv6 host or
// user info among it, takes the strict path.
bool isPlainHttpsUrl(QStringView text)
{
    constexpr QStringView scheme = u"https://";
    if (!text.startsWith(scheme))
        return false;
    qsizetype i = scheme.size();
    while (i < text.size() && isUrlHostCharacter(text[i].unicode()))
        ++i;
    if (i < text.size() && text[i] == u':') {
        ++i;
        while (i < text.size() && isUrlDigit(text[i].unicode()))
            ++i;
    }
    if (i < text.size() && text[i] != u'/' && text[i] != u'?' && text[i] != u'#')
        return false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c <= u' ' || c >= 0x7f)
            return false;
        switch (c) {
        case u'"':
        case u'<':
        case u'>':
        case u'\\':
        case u'^':
        case u'`':
        case u'{':
        case u'|':
        case u'}':
        case u'[':
        case u']':
            return false;
        case u'%':
            if (i + 2 >= text.size() || !isUrlHexDigit(text[i + 1].unicode())
                || !isUrlHexDigit(text[i + 2].unicode()))
                return false;
            i += 2;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

std::optional<QUrl> parseStrictUrl(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The service's URLs are plain https ones; strict parsing costs a fifth more for the same result.
    QUrl url(text, isPlainHttpsUrl(text) ? QUrl::TolerantMode : QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<QUrl> parseStrictUrl(const std::optional<QString>& text)
{
    return text ? parseStrictUrl(*text) : std::nullopt;
}

} // namespace tarnvik::api
