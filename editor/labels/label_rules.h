// The rules of the "Add Label" and "Destroy/Modify Label" dialogs: the checks of the ADD
// button, the kind's value width, the list of every label name, the value shown for a name,
// and Modify and Destroy. Messages go to the dialog through the host.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"
#include "corvo.h"
#include "model/edit_history.h"
#include "model/label_lookup.h"

namespace corvedit {

// Text limits of the fields: the address fields hold six hex digits, the name field the
// longest name a label may have.
inline constexpr int kLabelAddressChars = 6;
inline constexpr int kLabelNameChars = CORVO_MAX_NAME;

// "ADD": checks the name, then the address, then that the kind's table has room and no label
// has the name; where the address already has a label of that kind, which the new name would
// replace, asks first ("Replace Label", Yes or No); then adds the label of `kind` with as many
// bits of the address as the kind holds. Every refusal and a No leave the dialog open with
// its contents; returns true when the label was added (one undo step in `history`) and the
// dialog closes. Names are Windows-1252.
bool AddLabelFromDialog(Host& host, EditHistory& history, const std::string& addressText, const std::string& name,
                        LabelKind kind);

// Every label name, the direct-page names in table order, then the absolute, then the long
// ones, sorted as the dialog's list shows them: without regard to case, ties in byte order.
std::vector<std::string> LabelListNames();

// The value shown for the selected name: upper-case hex without leading zeros; a name no
// table holds (also no selection at all) shows FFFFFFFF.
std::string LabelValueText(const std::string& name);

// "OK: Modify": checks the address text and gives the selected label the value (the engine
// keeps as many bits as the label's kind holds). Returns false when a message was shown.
// The dialog stays open either way; with nothing selected (an empty name) nothing changes.
bool ModifyLabelFromDialog(Host& host, EditHistory& history, const std::string& selectedName,
                           const std::string& addressText);

// The name the list selects after `destroyed` was removed from `names` (the list as it was):
// the one after it, or the one before it when it was the last; empty when none is left.
std::string NameAfterDestroy(const std::vector<std::string>& names, const std::string& destroyed);

// "OK: Destroy": removes the selected label, without asking; nothing for an empty name.
void DestroyLabelFromDialog(EditHistory& history, const std::string& selectedName);

}  // namespace corvedit
