#pragma once
// Runs a picker modal without losing a key on the way to it.
//
// A picker opens while keys are still coming: a barcode scanner types a whole
// batch number within a few milliseconds, and its first letter opened the
// picker. Qt drops every key that reaches a window blocked by a modal dialog,
// and a window system hands the keyboard to a new dialog only some time after
// it showed; the keys typed meanwhile went to the opener's window and were
// lost, so the picker searched with the first letter alone and the Enter that
// followed chose the first value listed. While the picker runs, every key that
// reaches the opener's window goes on to the picker's focus widget, in the
// order typed and before any key typed later; the keys still waiting when the
// picker closes go back to the opener's window, where they were typed.

class QDialog;

// exec() of `picker`, whose parent widget stands in the opener's window.
int ExecHandingKeysOn(QDialog& picker);
