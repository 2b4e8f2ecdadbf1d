#pragma once

class QComboBox;

// Lets a screen reader hear a read-only drop-down's chosen label: as its value when the
// drop-down takes the focus, and the newly chosen one at every change of choice. Qt 6.4 gives
// such a drop-down no interface that Orca reads a value from, and the change events it sends are
// ones Orca drops for a drop-down. To be called on a new drop-down, before anything asks for its
// accessible side (adding the labels does).
void speak_chosen_label(QComboBox* combo);
