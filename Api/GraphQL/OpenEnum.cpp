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

} // namespace tarnvik::api::openenum
