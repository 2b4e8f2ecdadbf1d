// The window at a scale factor of 2, as on a high-density screen: every control inside its band,
// the bands one under another, and every text with the room it asks for. The factor is read when
// the application starts, so this program sets it before creating one.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "gui_site.h"

namespace {

QString where(const QWidget* widget) {
    const QRect r = widget->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
        .arg(widget->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(widget->parentWidget()->width())
        .arg(widget->parentWidget()->height());
}

}  // namespace

class scale_two_test : public QObject {
    Q_OBJECT
  private slots:
    void the_screen_is_drawn_at_twice_the_density() {
        const auto w = shown_window();
        QCOMPARE(w->window->devicePixelRatio(), 2.0);
        QCOMPARE(w->window->size(), QSize(640, 480));
        QCOMPARE(w->window->grab().size(), QSize(1280, 960));
    }

    void controls_stay_inside_their_bands_and_bands_do_not_overlap() {
        const auto w = shown_window();
        const QList<QWidget*> controls = {
            w->server_combo, w->search_entry, w->btn_search, w->treeview,  w->scrollbar,
            w->label_aid,    w->entry_aid,    w->btn_aid,    w->treeview1, w->scrollbar1};
        for (const QWidget* control : controls) {
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                     qPrintable(where(control)));
        }
        // Side by side in a band, never on top of each other.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (controls[i]->parentWidget() == controls[j]->parentWidget())
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                             qPrintable(where(controls[i]) + " / " + where(controls[j])));
        const QList<QWidget*> bands = {w->server_combo->parentWidget(), w->treeview->parentWidget(),
                                       w->label_aid->parentWidget(), w->treeview1->parentWidget()};
        for (qsizetype i = 1; i < bands.size(); ++i)
            QCOMPARE(bands[i]->y(), bands[i - 1]->geometry().bottom() + 1);
        // The status line keeps its place under the bands' view.
        QVERIFY(w->status_line->geometry().top() >=
                w->window->centralWidget()->geometry().bottom());
    }

    void every_text_gets_the_room_it_asks_for() {
        const auto w = shown_window();
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w->server_combo, w->btn_search, w->label_aid, w->btn_aid, w->search_entry}) {
            const QSize wanted = control->sizeHint(), has = control->size();
            QVERIFY2(wanted.width() <= has.width() && wanted.height() <= has.height(),
                     qPrintable(QStringLiteral("%1 wants %2x%3")
                                    .arg(where(control))
                                    .arg(wanted.width())
                                    .arg(wanted.height())));
        }
        // The ID field holds twenty digits as it was made to.
        const QFontMetrics digits(w->entry_aid->font());
        QVERIFY(w->entry_aid->width() > digits.horizontalAdvance(QString(20, QLatin1Char('0'))));
        // Every heading fits the column it names.
        for (QTreeWidget* table : {w->treeview, w->treeview1}) {
            const QHeaderView* header = table->header();
            const QFontMetrics metrics(header->font());
            for (int i = 0; i < header->count(); ++i) {
                const QString heading = table->headerItem()->text(i);
                QVERIFY2(metrics.horizontalAdvance(heading) < header->sectionSize(i),
                         qPrintable(heading));
            }
        }
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    scale_two_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_two_test.moc"
