/*
 * Keeps an XDG autostart entry. enable writes a desktop entry that runs the program path, disable
 * deletes it, and isEnabled reads it back. All three work on the same file in the folder given at
 * construction, and they report failures as DesktopError of the autostart kind.
 */
#include "Platform/Desktop/XdgAutostart.h"

#include "Platform/Desktop/DesktopError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarnvik::platform {

namespace {

// The Exec key's quoting: a plain path as it is (simple launchers take quotes as part of the path),
// any other in double quotes, with the characters it reserves escaped and "%" doubled, as it would
// start a field code.
QString quotedExec(const QString& path)
{
    // Only paths made entirely of these characters go unquoted, so /usr/bin/app stays as it is,
    // while /opt/My App becomes "/opt/My App".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString escaped;
    for (const QChar c : path) {
        // For example, a$b%c is written as "a\$b%%c".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        else if (c == u'%')
            escaped += u'%';
        escaped += c;
    }
    return u'"' + escaped + u'"';
}

} // namespace

XdgAutostart::XdgAutostart(QString autostartFolder, QString programPath)
    : m_folder(std::move(autostartFolder)), m_programPath(std::move(programPath))
{
}

QString XdgAutostart::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1StringView("/autostart");
}

QString XdgAutostart::entryPath() const
{
    return m_folder + QLatin1StringView("/com.tarnvik.desktop.desktop");
}

bool XdgAutostart::isEnabled() const
{
    QFile entry(entryPath());
    // A missing or unreadable entry counts as not enabled.
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!entry.atEnd()) {
        const QByteArray line = entry.readLine().trimmed();
        // Lines are compared whole after trimming, so only these exact spellings switch the entry
        // off, and any other content counts as enabled.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

void XdgAutostart::enable()
{
    if (!QDir().mkpath(m_folder))
        throw DesktopError(
            DesktopErrorKind::autostartFailed, QStringLiteral("cannot create %1").arg(m_folder));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry in place.
    QSaveFile entry(entryPath());
    if (entry.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QString text = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Tarnvik\n"
                                            "Comment=Record your screen and share it through Tarnvik\n"
                                            "Exec=%1\n"
                                            "Icon=com.tarnvik.desktop\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(quotedExec(m_programPath));
        entry.write(text.toUtf8());
        if (entry.commit())
            return;
    }
    // Reached when either open or commit fails, and errorString describes whichever step failed.
    throw DesktopError(DesktopErrorKind::autostartFailed,
        QStringLiteral("cannot write %1: %2").arg(entryPath(), entry.errorString()));
}

void XdgAutostart::disable()
{
    QFile entry(entryPath());
    // A missing entry is already disabled, so only a failed removal throws.
    if (entry.exists() && !entry.remove())
        throw DesktopError(DesktopErrorKind::autostartFailed,
            QStringLiteral("cannot remove %1: %2").arg(entryPath(), entry.errorString()));
}

} // namespace tarnvik::platform
