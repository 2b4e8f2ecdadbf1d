/*
 * Two fixed tables give UI Automation's numbers the names used in the report: one is searched for
 * an element's control type, the other is walked to ask an element for each pattern. Both are
 * built on first use and never change, so the references and literal pointers handed out stay good
 * until the program ends.
 */
#include "ui_names.h"

// uiautomation.h after windows.h (through uia_way.h), which it needs.
// clang-format off
#include "uia_way.h"
#include <uiautomation.h>
// clang-format on

#include <map>

std::string control_type_name(long id) {
    static const std::map<long, const char*> names{
        {UIA_ButtonControlTypeId, "Button"},
        {UIA_CheckBoxControlTypeId, "CheckBox"},
        {UIA_ComboBoxControlTypeId, "ComboBox"},
        {UIA_EditControlTypeId, "Edit"},
        {UIA_ListItemControlTypeId, "ListItem"},
        {UIA_ListControlTypeId, "List"},
        {UIA_MenuControlTypeId, "Menu"},
        {UIA_MenuBarControlTypeId, "MenuBar"},
        {UIA_MenuItemControlTypeId, "MenuItem"},
        {UIA_ScrollBarControlTypeId, "ScrollBar"},
        {UIA_StatusBarControlTypeId, "StatusBar"},
        {UIA_TextControlTypeId, "Text"},
        {UIA_TreeControlTypeId, "Tree"},
        {UIA_TreeItemControlTypeId, "TreeItem"},
        {UIA_GroupControlTypeId, "Group"},
        {UIA_DataGridControlTypeId, "DataGrid"},
        {UIA_DataItemControlTypeId, "DataItem"},
        {UIA_WindowControlTypeId, "Window"},
        {UIA_PaneControlTypeId, "Pane"},
        {UIA_HeaderControlTypeId, "Header"},
        {UIA_HeaderItemControlTypeId, "HeaderItem"},
        {UIA_TableControlTypeId, "Table"},
        {UIA_TitleBarControlTypeId, "TitleBar"},
        {UIA_SeparatorControlTypeId, "Separator"},
        {UIA_CustomControlTypeId, "Custom"},
        {UIA_ToolBarControlTypeId, "ToolBar"},
    };
    const auto n = names.find(id);
    // A number without a name is still reported: 0, which core_way tells when an event's type is
    // not a number, comes out as "0".
    return n != names.end() ? n->second : std::to_string(id);
}

const std::vector<pattern_name>& patterns_asked() {
    // The order here is the order of the names in an element's list of patterns. A pattern added
    // here also works in com_way without a case in pattern_interface, as Toggle does, by being
    // asked for as IUnknown.
    static const std::vector<pattern_name> asked{
        {UIA_InvokePatternId, "Invoke"},
        {UIA_ValuePatternId, "Value"},
        {UIA_ExpandCollapsePatternId, "ExpandCollapse"},
        {UIA_SelectionPatternId, "Selection"},
        {UIA_SelectionItemPatternId, "SelectionItem"},
        {UIA_GridPatternId, "Grid"},
        {UIA_TablePatternId, "Table"},
        {UIA_GridItemPatternId, "GridItem"},
        {UIA_TableItemPatternId, "TableItem"},
        {UIA_TextPatternId, "Text"},
        {UIA_TogglePatternId, "Toggle"},
        {UIA_WindowPatternId, "Window"},
    };
    return asked;
}
