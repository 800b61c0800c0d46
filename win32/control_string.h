#pragma once

// Control strings name the control a client creates: a class identifier in
// braces, a programmatic identifier, a display name, "<class>}&" for the
// running object of a class, or "[user[:password]@]server/{class}" (the user
// may carry a domain, "domain/user") for a remote server.

#include <QString>

struct RemoteControlString {
    QString user;
    QString password;
    QString domain;
    QString server;
    QString classId;  // in braces
    // The string without its user information: server + "/" + class.
    QString controlId() const { return server + u'/' + classId; }
};

// True when the string ends with "/" and a braced 38-character class identifier.
bool isRemoteControlString(const QString& control);
RemoteControlString parseRemoteControlString(const QString& control);

// The string as a message may show it: a password in user information
// ("user:password@" before the server) replaced by "***".
QString maskedControlString(const QString& control);
