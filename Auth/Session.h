#pragma once

namespace tarnvik::auth {

// The signed-in state of one user: viewer, channel, OAuth token and the clients made for them. The
// application shell holds one while signed in, hands it to the windows it opens, and reads only
// `isStaff`; the service client implements it.
class Session {
public:
    virtual ~Session();

    // True when the signed-in channel's subdomain is exactly "tarnvik".
    virtual bool isStaff() const = 0;
};

} // namespace tarnvik::auth
