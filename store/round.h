#pragma once

#include "names.h"

class ClassDb;

// The fair roll call: whether it is on, and which pupils of the current
// class were called in the running round (table "called"). Kept in the
// database so that a round goes on after a restart. Every function throws
// DbError.

bool fairRollCallOn(ClassDb &db);
void setFairRollCall(ClassDb &db, bool on);
// The pupils of the current class not called yet in this round, in table order.
QList<NameRecord> namesNotYetCalled(ClassDb &db);
void markCalled(ClassDb &db, qint64 nameId);
// Marks one pupil of that name who has not been called yet, if there is one.
void markCalledByName(ClassDb &db, const QString &name);
// Forgets the calls of the current class: everyone is due again.
void startNewRound(ClassDb &db);
