/*
 * Runs a command under a FailingStatements on "from Te1 where", then checks the single message
 * recorded.
 */
#include "UnreadableRights.h"

#include "support/FailingStatements.h"
#include "support/Scripted.h"
#include "platform/Messages.h"

#include <QtTest>

void ExpectRefusedWhileRightsUnreadable(Database& db, MessageScript& msgs, const std::function<void()>& command)
{
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    {
        FailingStatements failing(db, QStringLiteral("from Te1 where"), 0, true);
        command();
        // At least one failure shows that the command reached such a statement.
        QVERIFY(failing.failed() >= 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("对不起，您无此权限！"));
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
}
