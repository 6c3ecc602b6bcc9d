#include "tests/support/Audio/GuardianProcesses.h"

#include <QDir>
#include <QFile>

namespace tarnvik::testing {

QList<pid_t> audioGuardiansOf(pid_t parent)
{
    QList<pid_t> guardians;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t pid = pid_t(entry.toInt(&isProcess));
        if (!isProcess)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"; the kernel keeps 15 characters of the name.
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QByteArray name = line.mid(line.indexOf('(') + 1, nameEnd - line.indexOf('(') - 1);
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        // A guardian that has ended but was not waited for yet is a zombie ("Z"): it runs no more.
        if (name == "tarnvik-audio-g" && fields.size() > 1 && fields[0] != "Z" && fields[1].toInt() == parent)
            guardians.append(pid);
    }
    return guardians;
}

} // namespace tarnvik::testing
