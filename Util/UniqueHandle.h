#pragma once

#include <memory>

namespace tarnvik::util {

// Owns a C library's handle and releases it with the library's own function:
//   UniqueHandle<xcb_get_image_reply_t, std::free> reply(xcb_get_image_reply(...));
//   UniqueHandle<pa_operation, pa_operation_unref> operation(pa_context_set_default_sink(...));
template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* handle) const noexcept
    {
        if (handle)
            Release(handle);
    }
};

template <typename T, auto Release>
using UniqueHandle = std::unique_ptr<T, ReleaseWith<Release>>;

} // namespace tarnvik::util
