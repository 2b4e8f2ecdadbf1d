#include "app/window/main_window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/accessibility/accessibility.h"
#include "app/event_hook.h"
#include "app/utf8_text.h"
#include "app/window/row_choice.h"
#include "app/window/status_line.h"
#include "app/window/tables.h"
#include "lookup/server_table.h"

namespace {

constexpr int gap = 5;

QFrame* band(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return frame;
}

// The search bar: server drop-down, name field and search button, 5 px around each inside a
// 5 px inner margin.
QFrame* build_search_bar(main_window& w, QWidget* parent) {
    QFrame* frame = band(parent);
    frame->setObjectName("search_bar");
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2 * gap, 2 * gap, 2 * gap, 2 * gap);
    row->setSpacing(2 * gap);

    w.server_combo = new QComboBox(frame);
    w.server_combo->setObjectName("server_combo");
    w.server_combo->setEditable(false);
    for (const std::string_view label : lookup::server_values())
        w.server_combo->addItem(from_utf8(label));
    // Nine characters and the arrow, as the style measures them; the labels show no icon, so no
    // room is kept for one.
    w.server_combo->setMinimumContentsLength(9);
    w.server_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    w.server_combo->setCurrentIndex(0);

    w.search_entry = new QLineEdit(frame);
    w.search_entry->setObjectName("search_entry");
    w.search_entry->setAlignment(Qt::AlignCenter);

    w.btn_search = new QPushButton(QStringLiteral("검색"), frame);
    w.btn_search->setObjectName("btn_search");
    w.btn_search->setAutoDefault(false);

    row->addWidget(w.server_combo);
    row->addWidget(w.search_entry, 1);
    row->addWidget(w.btn_search);
    return frame;
}

// A band with a table 5 px in from every side and a vertical scroll bar at its right edge that
// follows the table's view and scrolls it.
QFrame* build_table_band(QTreeWidget*& table, QScrollBar*& bar,
                         std::span<const tables::column_spec> columns, const char* table_name,
                         const char* bar_name, QWidget* parent) {
    QFrame* frame = band(parent);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    table = tables::make_table(columns, frame);
    table->setObjectName(table_name);
    bar = new QScrollBar(Qt::Vertical, frame);
    bar->setObjectName(bar_name);
    bar->setFocusPolicy(Qt::NoFocus);  // the mouse's; the keyboard scrolls the table itself

    QScrollBar* inner = table->verticalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
    QObject::connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    bar->setRange(inner->minimum(), inner->maximum());
    bar->setPageStep(inner->pageStep());

    auto* padded = new QVBoxLayout;
    padded->setContentsMargins(gap, gap, gap, gap);
    padded->addWidget(table);
    row->addLayout(padded, 1);
    row->addWidget(bar);
    return frame;
}

// A line edit as wide as the style makes one that shows `digits` digits: the text, the 2 px the
// line edit keeps on either side of it, and the style's frame and padding around that.
int line_edit_width(const QLineEdit* entry, int digits) {
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.lineWidth = entry->hasFrame() ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, entry)
                                         : 0;
    option.state |= QStyle::State_Sunken;
    const QFontMetrics metrics(entry->font());
    const QSize text(digits * metrics.horizontalAdvance(QLatin1Char('0')) + 2 * 2,
                     metrics.height());
    return entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, entry).width();
}

// The account bar: label, account ID field 20 characters wide and account button, from the left,
// with 5 px beside the field and the button and none above or below.
QFrame* build_account_bar(main_window& w, QWidget* parent) {
    QFrame* frame = band(parent);
    frame->setObjectName("account_bar");
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    w.label_aid = new QLabel(QStringLiteral("  계정 ID : "), frame);
    w.label_aid->setObjectName("label_aid");

    w.entry_aid = new QLineEdit(frame);
    w.entry_aid->setObjectName("entry_aid");
    w.entry_aid->setAlignment(Qt::AlignCenter);
    w.entry_aid->setFixedWidth(line_edit_width(w.entry_aid, 20));

    w.btn_aid = new QPushButton(QStringLiteral("계정 검색"), frame);
    w.btn_aid->setObjectName("btn_aid");
    w.btn_aid->setAutoDefault(false);

    row->addWidget(w.label_aid, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addSpacing(gap);
    row->addWidget(w.entry_aid, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addSpacing(2 * gap);
    row->addWidget(w.btn_aid, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addSpacing(gap);
    row->addStretch(1);
    return frame;
}

// The program's icon at every size rendered from its drawing, for the title bar and task bar.
QIcon program_icon() {
    QIcon icon;
    for (const int size : {ORLUMEN_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1/orlumen-search.png").arg(size), QSize(size, size));
    return icon;
}

// Tab goes through the controls in reading order: search bar, results, account bar, account
// table, and from the last back to the first.
void set_tab_order(const main_window& w) {
    QWidget* const order[] = {w.server_combo, w.search_entry, w.btn_search, w.treeview,
                              w.entry_aid,    w.btn_aid,      w.treeview1};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// What a screen reader says for each control.
void set_accessible_names(const main_window& w) {
    const std::pair<QWidget*, const char*> names[] = {
        {w.server_combo, "서버"},
        {w.search_entry, "캐릭터 이름"},
        {w.btn_search, "캐릭터 검색"},
        {w.treeview, "캐릭터 검색 결과"},
        {w.scrollbar, "캐릭터 검색 결과 스크롤"},
        {w.entry_aid, "계정 ID"},
        {w.btn_aid, "계정 검색"},
        {w.treeview1, "계정의 캐릭터 목록"},
        {w.scrollbar1, "계정의 캐릭터 목록 스크롤"},
    };
    for (const auto& [control, name] : names) control->setAccessibleName(from_utf8(name));
}

// What screen readers get beyond the names: the drop-down's label and choice, the fields' focus
// and the tables' rows, each table's count announced from the status line.
void serve_screen_readers(const main_window& w) {
    accessibility::serve_drop_down(w.server_combo);
    accessibility::serve_text_field(w.search_entry);
    accessibility::serve_text_field(w.entry_aid);
    accessibility::serve_table(w.treeview, w.status_line);
    accessibility::serve_table(w.treeview1, w.status_line);
}

// Holds the bands at its top, as wide as itself and at the height they ask for, wherever the
// focus goes: extra height stays empty below them, and a holder too short for all four cuts the
// last one off at the bottom. The holder neither scrolls nor asks for the bands' height, so the
// window keeps its own minimum size.
QWidget* bands_holder(QWidget* bands, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName("bands_holder");
    bands->setParent(holder);
    const auto place = [holder, bands] {
        bands->setGeometry(0, 0, holder->width(), bands->sizeHint().height());
    };
    new event_hook(holder, QEvent::Resize, place);
    new event_hook(bands, QEvent::LayoutRequest, place);
    return holder;
}

}  // namespace

std::unique_ptr<main_window> build_main_window() {
    accessibility::install();  // before the first control asks for its accessible side
    auto w = std::make_unique<main_window>();
    w->window = std::make_unique<QMainWindow>();
    QMainWindow* window = w->window.get();
    window->setWindowTitle(from_utf8(window_title));
    window->setWindowIcon(program_icon());
    window->resize(640, 480);
    window->setMinimumSize(640, 480);

    auto* bands = new QWidget;
    bands->setObjectName("bands");
    auto* column = new QVBoxLayout(bands);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_search_bar(*w, bands));
    column->addWidget(build_table_band(w->treeview, w->scrollbar, tables::results_columns,
                                       "treeview", "scrollbar", bands));
    choose_rows_by_left_press_and_keys(w->treeview);
    column->addWidget(build_account_bar(*w, bands));
    column->addWidget(build_table_band(w->treeview1, w->scrollbar1, tables::account_columns,
                                       "treeview1", "scrollbar1", bands));
    choose_rows_by_first_letter(w->treeview1);  // letters choose as in the results table
    window->setCentralWidget(bands_holder(bands, window));

    w->status_line = window->statusBar();
    w->status_line->setObjectName("status_line");
    w->status_line->setSizeGripEnabled(false);

    set_up_status_line(w->status_line);

    set_tab_order(*w);
    set_accessible_names(*w);
    serve_screen_readers(*w);

    // No control holds the keyboard focus at start: the window itself takes it.
    window->setFocusPolicy(Qt::ClickFocus);
    window->setFocus();
    return w;
}
