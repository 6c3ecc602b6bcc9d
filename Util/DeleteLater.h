#pragma once

#include <QObject>

#include <memory>

namespace tarnvik::util {

// Releases a QObject with deleteLater, for owners that let go from within one of the object's own
// signals (a click that closes a window, a finished reply whose awaiter resumes inside it).
struct DeleteLater {
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

template <typename T>
using LaterPtr = std::unique_ptr<T, DeleteLater>;

// Shares an object that is released with deleteLater when its last owner lets it go.
template <typename T>
std::shared_ptr<T> shareDeletingLater(T* object)
{
    return std::shared_ptr<T>(object, DeleteLater {});
}

} // namespace tarnvik::util
