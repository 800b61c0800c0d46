/*
 * Splits remote control strings and hides their passwords, working on the text alone. Both tasks
 * cut off the class at the last "/{", then look for the first "@" and the first ":" before it. A
 * change to one search must be made in the other, or masking would miss the password that parsing
 * finds.
 */
#include "win32/control_string.h"

bool isRemoteControlString(const QString& control)
{
    const qsizetype position = control.indexOf(u"/{");
    // The slash and the 38 characters of the braced identifier make 39, so text after the closing
    // brace fails.
    return position >= 0 && control.size() == position + 39;
}

RemoteControlString parseRemoteControlString(const QString& control)
{
    RemoteControlString parsed;
    const qsizetype classStart = control.lastIndexOf(u"/{");
    QString server = control.left(classStart);
    parsed.classId = control.mid(classStart + 1);
    const qsizetype at = server.indexOf(u'@');
    if (at >= 0) {
        QString user = server.left(at);
        server = server.mid(at + 1);
        const qsizetype colon = user.indexOf(u':');
        if (colon >= 0) {
            parsed.password = user.mid(colon + 1);
            user = user.left(colon);
        }
        const qsizetype slash = user.indexOf(u'/');
        if (slash >= 0) {
            parsed.domain = user.left(slash);
            user = user.mid(slash + 1);
        }
        parsed.user = user;
    }
    parsed.server = server;
    return parsed;
}

QString maskedControlString(const QString& control)
{
    const qsizetype classStart = control.lastIndexOf(u"/{");
    const QString serverPart = classStart >= 0 ? control.left(classStart) : control;
    const qsizetype at = serverPart.indexOf(u'@');
    const qsizetype colon = at >= 0 ? serverPart.left(at).indexOf(u':') : -1;
    if (colon < 0)
        return control;
    // In "guest:pw@host/{...}" colon is 5 and at is 8, which gives "guest:***@host/{...}".
    return control.left(colon + 1) + QStringLiteral("***") + control.mid(at);
}
