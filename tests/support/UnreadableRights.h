#pragma once
// A command run while the operators' rights cannot be read must refuse as a
// missing right does: "对不起，您无此权限！" once, with the information icon and
// no title, the only message `msgs` records. The check fails the running test when it does not.

#include <functional>

class Database;
class MessageScript;

void ExpectRefusedWhileRightsUnreadable(Database& db, MessageScript& msgs, const std::function<void()>& command);
