#pragma once

#include "Api/Models/Channel.h"
#include "Api/Models/Viewer.h"

#include <QByteArray>

namespace tarnvik::auth {

// The part of a session that is kept in the user defaults: who signed in, on which channel. The token
// is kept apart, in the keyring.
struct SessionArchive {
    api::Viewer viewer;
    api::Channel channel;

    // {"viewer": …, "channel": …}, compact.
    QByteArray encoded() const;
    // Throws util::DecodingError for data that is no archive.
    static SessionArchive decoded(const QByteArray& data);
};

} // namespace tarnvik::auth
