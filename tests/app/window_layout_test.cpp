// The window's shape: title, sizes, bands, tables and their columns, the drop-down.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include "gui_site.h"
#include "table_reading.h"

namespace {

QList<QWidget*> bands_of(const main_window& w) {
    return {w.server_combo->parentWidget(), w.treeview->parentWidget(), w.label_aid->parentWidget(),
            w.treeview1->parentWidget()};
}

// Where each band sits in the window.
QList<QPoint> band_places(const main_window& w) {
    QList<QPoint> places;
    for (QWidget* band : bands_of(w)) places << band->mapTo(w.window.get(), QPoint(0, 0));
    return places;
}

// Each column's width less its starting width, in column order.
QList<int> extras(const QTreeWidget* table, const QList<int>& starting) {
    QList<int> shares;
    for (int i = 0; i < table->header()->count(); ++i)
        shares << table->header()->sectionSize(i) - starting[i];
    return shares;
}

// The columns fill the table and their shares of its extra width are no more than a pixel apart.
bool evenly_shared(const QTreeWidget* table, const QList<int>& starting, QString& why) {
    const QList<int> shares = extras(table, starting);
    int sum = 0;
    for (int i = 0; i < shares.size(); ++i) sum += table->header()->sectionSize(i);
    const auto [low, high] = std::minmax_element(shares.begin(), shares.end());
    QStringList shown;
    for (const int share : shares) shown << QString::number(share);
    why = QStringLiteral("%1 wide, columns %2, shares %3")
              .arg(table->viewport()->width())
              .arg(sum)
              .arg(shown.join(' '));
    return sum == table->viewport()->width() && *high - *low <= 1;
}

void fill_rows(QTreeWidget* table, int n) {
    std::vector<QStringList> rows;
    for (int i = 0; i < n; ++i) rows.push_back(QStringList(table->columnCount() - 1, "x"));
    tables::fill(table, rows);
}

// A window built while the application's font is twice its usual size, so that its bands are
// taller than the window; the font goes back to usual afterwards.
template <typename Make>
std::unique_ptr<main_window> at_large_font(Make make) {
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSize(usual.pointSize() * 2);
    QApplication::setFont(large);
    auto w = make(nowhere());
    QApplication::setFont(usual);
    return w;
}

}  // namespace

class window_layout_test : public QObject {
    Q_OBJECT
  private slots:
    void title_sizes_and_names() {
        const auto w = shown_window();
        QCOMPARE(w->window->windowTitle(),
                 QStringLiteral("Orlumen 캐릭터 검색기 by Brenko (ver.200927)"));
        QCOMPARE(w->window->size(), QSize(640, 480));
        QCOMPARE(w->window->minimumSize(), QSize(640, 480));
        w->window->resize(300, 200);
        QCOMPARE(w->window->size(), QSize(640, 480));

        const char* names[] = {"server_combo", "search_entry", "btn_search", "scrollbar",
                               "treeview",     "label_aid",    "entry_aid",  "btn_aid",
                               "scrollbar1",   "treeview1"};
        for (const char* name : names) QVERIFY2(w->window->findChild<QWidget*>(name), name);
        QCOMPARE(w->btn_search->text(), QStringLiteral("검색"));
        QCOMPARE(w->btn_aid->text(), QStringLiteral("계정 검색"));
        QCOMPARE(w->label_aid->text(), QStringLiteral("  계정 ID : "));
        QCOMPARE(w->search_entry->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(w->entry_aid->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void starts_empty_without_focus() {
        const auto w = shown_window();
        QVERIFY(w->search_entry->text().isEmpty());
        QVERIFY(w->entry_aid->text().isEmpty());
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);
        QWidget* focused = QApplication::focusWidget();
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w->server_combo, w->search_entry, w->btn_search, w->treeview, w->entry_aid,
                 w->btn_aid, w->treeview1, w->scrollbar, w->scrollbar1})
            QVERIFY2(focused != control, qPrintable(control->objectName()));
    }

    void drop_down_offers_the_three_labels_and_takes_no_typing() {
        const auto w = shown_window();
        QCOMPARE(w->server_combo->count(), 3);
        QCOMPARE(w->server_combo->itemText(0), QStringLiteral("모르반"));
        QCOMPARE(w->server_combo->itemText(1), QStringLiteral("테사룬드"));
        QCOMPARE(w->server_combo->itemText(2), QStringLiteral("키르텐"));
        QCOMPARE(w->server_combo->currentText(), QStringLiteral("모르반"));
        QVERIFY(!w->server_combo->isEditable());
        QTest::keyClicks(w->server_combo, "abc");
        QVERIFY(w->server_combo->currentIndex() >= 0);
        QVERIFY(w->server_combo->currentText() == "모르반" ||
                w->server_combo->currentText() == "테사룬드" ||
                w->server_combo->currentText() == "키르텐");
    }

    void bands_stack_at_their_natural_heights() {
        const auto w = shown_window();
        const QList<QWidget*> bands = bands_of(*w);
        int y = 0;
        for (QWidget* band : bands) {
            QCOMPARE(band->y(), y);
            QCOMPARE(band->height(), band->sizeHint().height());
            QCOMPARE(band->width(), w->window->centralWidget()->width());
            y += band->height();
        }
        // Extra height stays empty below the last band.
        w->window->resize(640, 1000);
        QTest::qWait(0);
        int bottom = 0;
        for (QWidget* band : bands) {
            QCOMPARE(band->height(), band->sizeHint().height());
            bottom = band->geometry().bottom();
        }
        QVERIFY(bottom < w->window->centralWidget()->height() - 100);
        // The status line sits under the bands, at the window's bottom.
        QVERIFY(w->status_line->isVisible());
        QVERIFY(w->status_line->geometry().top() >=
                w->window->centralWidget()->geometry().bottom());
    }

    void a_window_too_short_cuts_the_last_band_instead_of_squeezing() {
        // A large font makes the bands taller than 480 px whatever the platform's metrics.
        const auto w = at_large_font(shown_window);
        int tall = 0;
        for (QWidget* band : bands_of(*w)) {
            QCOMPARE(band->y(), tall);
            QCOMPARE(band->height(), band->sizeHint().height());
            tall += band->height();
        }
        const int room = w->window->centralWidget()->height();
        QVERIFY2(tall > room, qPrintable(QStringLiteral("%1 <= %2").arg(tall).arg(room)));
        QVERIFY(w->treeview1->parentWidget()->y() < room);
        QCOMPARE(w->window->height(), 480);
    }

    void tab_and_the_wheel_never_move_the_bands() {
        // At a large font the bands are taller than the window, so a lower control lies below its
        // bottom edge; the bands must stay put all the same, whatever has the focus.
        const auto w = at_large_font(active_window);
        const QList<QPoint> places = band_places(*w);
        QCOMPARE(places.front(), w->window->centralWidget()->pos());
        QVERIFY(w->treeview1->mapTo(w->window.get(), QPoint(0, w->treeview1->height())).y() >
                w->window->centralWidget()->geometry().bottom());

        w->search_entry->setFocus(Qt::MouseFocusReason);
        const QList<QWidget*> order = {w->btn_search, w->treeview,  w->entry_aid,
                                       w->btn_aid,    w->treeview1, w->server_combo};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
            QCOMPARE(band_places(*w), places);
        }
        QTest::mouseClick(w->search_entry, Qt::LeftButton);
        QVERIFY(w->search_entry->hasFocus());
        QCOMPARE(band_places(*w), places);

        // Nor does the wheel over a band that does not scroll itself.
        const QPoint over_label = w->label_aid->rect().center();
        QWheelEvent wheel(over_label, w->label_aid->mapToGlobal(over_label), QPoint(0, -120),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->label_aid, &wheel);
        QCOMPARE(band_places(*w), places);
    }

    void search_bar_and_account_bar_gaps() {
        const auto w = shown_window();
        // 5 px inner margin plus 5 px around each control of the search bar.
        QCOMPARE(w->server_combo->x(), 10);
        QCOMPARE(w->server_combo->y(), 10);
        QCOMPARE(w->search_entry->x(), w->server_combo->geometry().right() + 1 + 10);
        QCOMPARE(w->btn_search->x(), w->search_entry->geometry().right() + 1 + 10);
        QCOMPARE(w->btn_search->geometry().right() + 1 + 10,
                 w->server_combo->parentWidget()->width());
        // The account bar: no vertical gap, 5 px beside the field and the button.
        QCOMPARE(w->label_aid->pos(), QPoint(0, 0));
        QCOMPARE(w->entry_aid->x(), w->label_aid->geometry().right() + 1 + 5);
        QCOMPARE(w->btn_aid->x(), w->entry_aid->geometry().right() + 1 + 10);
        QCOMPARE(w->entry_aid->y(), 0);
        QCOMPARE(w->btn_aid->y(), 0);
        // Tables 5 px in from every side of their band, the scroll bar at the band's right edge.
        for (QTreeWidget* table : {w->treeview, w->treeview1}) {
            QCOMPARE(table->pos(), QPoint(5, 5));
            QCOMPARE(table->parentWidget()->height(), table->height() + 10);
        }
        for (QScrollBar* bar : {w->scrollbar, w->scrollbar1}) {
            QCOMPARE(bar->geometry().right() + 1, bar->parentWidget()->width());
            QCOMPARE(bar->height(), bar->parentWidget()->height());
            QCOMPARE(bar->orientation(), Qt::Vertical);
        }
    }

    void the_drop_down_is_nine_characters_and_its_arrow_wide() {
        const auto w = shown_window();
        QComboBox* combo = w->server_combo;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QFontMetrics metrics(combo->font());
        const QSize nine(9 * metrics.horizontalAdvance(QLatin1Char('X')), metrics.height());
        const int wide =
            combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, nine, combo).width();
        QCOMPARE(combo->width(), wide);
        // Every label fits.
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY2(metrics.horizontalAdvance(combo->itemText(i)) <= nine.width(),
                     qPrintable(combo->itemText(i)));
    }

    void the_account_id_field_shows_twenty_digits_and_no_more() {
        const auto w = shown_window();
        QLineEdit* field = w->entry_aid;
        // With the cursor after the last digit, the first one still shows only if all fit.
        const auto first_digit_shows = [field](int digits) {
            field->setText(QString(digits, QLatin1Char('0')));
            field->setCursorPosition(digits);
            field->repaint();  // the field scrolls its text when it paints
            const int inside = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 3;
            return field->cursorPositionAt(QPoint(inside, field->height() / 2)) == 0;
        };
        QVERIFY(first_digit_shows(20));
        QVERIFY(!first_digit_shows(22));
    }

    void widening_goes_to_the_name_field_and_the_tables() {
        const auto w = shown_window();
        const int entry = w->search_entry->width(), aid = w->entry_aid->width();
        const int combo = w->server_combo->width(), table = w->treeview->width();
        const int table1 = w->treeview1->width();
        w->window->resize(840, 480);
        QTest::qWait(0);
        QCOMPARE(w->search_entry->width(), entry + 200);
        QCOMPARE(w->treeview->width(), table + 200);
        QCOMPARE(w->treeview1->width(), table1 + 200);
        QCOMPARE(w->entry_aid->width(), aid);
        QCOMPARE(w->server_combo->width(), combo);
    }

    void headings_and_shared_extra_width() {
        const auto w = shown_window();
        struct table_case {
            QTreeWidget* table;
            QStringList headings;
            QList<int> widths;
        };
        const table_case cases[] = {
            {w->treeview,
             {"순번", "캐릭명", "직업", "Base Lv.", "Job Lv.", "길드명", "접속여부"},
             {40, 120, 120, 60, 60, 120, 60}},
            {w->treeview1, {"순번", "캐릭명", "C-Code", "계정 ID"}, {40, 120, 120, 60}},
        };
        for (const table_case& c : cases) {
            QHeaderView* header = c.table->header();
            QCOMPARE(header->count(), c.headings.size());
            int sum = 0, starting = 0;
            for (int i = 0; i < header->count(); ++i) {
                QCOMPARE(c.table->headerItem()->text(i), c.headings[i]);
                sum += header->sectionSize(i);
                starting += c.widths[i];
            }
            // Whatever the table has beyond the starting widths is shared out evenly.
            QCOMPARE(sum, c.table->viewport()->width());
            const int share = (sum - starting) / header->count();
            QVERIFY(share > 0);
            for (int i = 0; i < header->count(); ++i) {
                const int extra = header->sectionSize(i) - c.widths[i];
                QVERIFY2(extra == share || extra == share + 1, qPrintable(c.headings[i]));
            }
            QCOMPARE(header->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
            QVERIFY(!header->sectionsClickable());
            QVERIFY(!c.table->isSortingEnabled());
            QCOMPARE(c.table->selectionMode(), QAbstractItemView::SingleSelection);
        }
        // Growing the window grows every column alike.
        const int before = w->treeview->header()->sectionSize(0);
        w->window->resize(640 + 70, 480);
        QTest::qWait(0);
        QCOMPARE(w->treeview->header()->sectionSize(0), before + 10);
    }

    void shares_stay_even_whatever_path_the_resizes_took() {
        const auto w = shown_window();
        const QList<int> results = {40, 120, 120, 60, 60, 120, 60};
        const QList<int> account = {40, 120, 120, 60};
        // Steps that do not divide by the number of columns, growing and shrinking again.
        const int widths[] = {701, 762, 823, 884, 945, 1000, 777, 640, 999, 1000, 1283, 640};
        QString why;
        for (const int width : widths) {
            w->window->resize(width, 480);
            QTest::qWait(0);
            QVERIFY2(evenly_shared(w->treeview, results, why), qPrintable(why));
            QVERIFY2(evenly_shared(w->treeview1, account, why), qPrintable(why));
        }

        // A user's drag is the column's width from then on; later resizes share from there.
        w->window->resize(900, 480);
        QTest::qWait(0);
        QHeaderView* header = w->treeview->header();
        const int dragged = header->sectionSize(2) + 37;
        header->resizeSection(2, dragged);
        QCOMPARE(header->sectionSize(2), dragged);
        QList<int> after_drag = results;
        after_drag[2] += 37;
        for (const int width : {1000, 961, 1100, 913, 1234}) {
            w->window->resize(width, 480);
            QTest::qWait(0);
            QVERIFY2(evenly_shared(w->treeview, after_drag, why), qPrintable(why));
        }
    }

    void columns_never_go_below_their_minimum() {
        const auto w = shown_window();
        QHeaderView* results = w->treeview->header();
        const int minimum[] = {40, 120, 120, 60, 60, 120, 60};
        for (int i = 0; i < results->count(); ++i) {
            results->resizeSection(i, 5);
            QCOMPARE(results->sectionSize(i), minimum[i]);
        }
        results->resizeSection(2, 300);
        QCOMPARE(results->sectionSize(2), 300);
        QHeaderView* account = w->treeview1->header();
        account->resizeSection(1, 5);
        QCOMPARE(account->sectionSize(1), 20);
    }

    void tables_show_ten_rows_and_their_bars_follow_them() {
        const auto w = shown_window();
        for (auto [table, bar] :
             {std::pair{w->treeview, w->scrollbar}, {w->treeview1, w->scrollbar1}}) {
            fill_rows(table, 30);
            QTest::qWait(0);
            const int row = table->visualItemRect(table->topLevelItem(0)).height();
            QVERIFY(row > 0);
            QVERIFY2(std::abs(table->viewport()->height() - 10 * row) <= 2,
                     qPrintable(QStringLiteral("rows of %1 px in a view %2 px tall")
                                    .arg(row)
                                    .arg(table->viewport()->height())));
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            QCOMPARE(table->verticalScrollBar()->value(), bar->maximum());
            table->scrollToItem(table->topLevelItem(0));
            QCOMPARE(bar->value(), 0);
            // Rows centred, numbered and keyed.
            QCOMPARE(table->topLevelItem(29)->text(0), QStringLiteral("30"));
            QCOMPARE(key_of_row(table, 29), QStringLiteral("29번"));
            QCOMPARE(table->topLevelItem(3)->textAlignment(1) & Qt::AlignHCenter, Qt::AlignHCenter);
        }
        // However many rows, the bands keep their height.
        for (QWidget* band : bands_of(*w)) QCOMPARE(band->height(), band->sizeHint().height());
    }

    void clear_and_fill() {
        const auto w = shown_window();
        QTreeWidget* t = w->treeview1;
        tables::clear(t);
        QCOMPARE(t->topLevelItemCount(), 0);
        tables::fill(t, {{"a", "1", "x"}, {"b", "2", "x"}, {"c", "3", "x"}});
        QCOMPARE(row_cells(t, 0), (QStringList{"1", "a", "1", "x"}));
        QCOMPARE(column_cells(t, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(key_of_row(t, 2), QStringLiteral("2번"));
        QVERIFY(!tables::selected_cell(t, tables::account_column::name));
        select_row(t, 1);
        QCOMPARE(*tables::selected_cell(t, tables::account_column::name), QStringLiteral("b"));
        // Selecting another row replaces the selection.
        select_row(t, 2);
        QCOMPARE(t->selectedItems().size(), 1);
        QCOMPARE(*tables::selected_cell(t, tables::account_column::aid), QStringLiteral("x"));
        // More rows than the keys 0번 to 19번: clear still removes them all.
        fill_rows(t, 25);
        tables::clear(t);
        QCOMPARE(t->topLevelItemCount(), 0);
        QVERIFY(!tables::selected_cell(t, tables::account_column::name));
    }
};

QTEST_MAIN(window_layout_test)
#include "window_layout_test.moc"
