#include "Api/GraphQL/OpenEnum.h"

#include <QHash>

namespace tarnvik::api::openenum {

bool canonicallyEqual(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

size_t canonicalHash(const QString& text, size_t seed)
{
    return qHash(text.normalized(QString::NormalizationForm_D), seed);
}

std::optional<size_t> knownIndex(std::span<const QStringView> rawValues, const QString& text)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == text)
            return i;
    }
    // Raw texts are GraphQL names, plain ASCII, which decomposition leaves unchanged: only the text needs
    // decomposing. Texts that match exactly, the usual case, never pay for it.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    if (decomposed == text)
        return std::nullopt;
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == decomposed)
            return i;
    }
    return std::nullopt;
}

} // namespace tarnvik::api::openenum
