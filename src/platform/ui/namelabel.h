#pragma once
#include "platform/ui/namewidth.h"

#include <QLabel>

namespace platform {

// A one-line label that shows a name: it asks for its whole text, or for
// the widest of its name choices where that is wider, and may be given as
// little as a name box's name (less where its text is shorter), unless its
// window's keeper keeps it whole; a text cut to the width given shows an
// ellipsis, and a hover over it shows its whole text. text() keeps the
// whole text.
class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The least width the label may be given for a longer text.
    int NameWidth() const;
    // The texts the label may hold in its window: `prefix` followed by each
    // of `names`, each measured as one text; it asks for the widest.
    void SetNameChoices(NameSetPtr names, const QString& prefix = {});
    // Whether the label may be given no less than its size hint (its whole
    // widest text); set by its window's keeper each time the window shows.
    void KeepWhole(bool whole);
    // Whether the label shows its text cut.
    bool IsCut() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the label takes beside its text: its margins and indent.
    int Beside() const;
    // Whether its text is its prefix and one of its choices.
    bool ShowsAChoice() const;
    // The width of the widest text it may show: its own and its choices'.
    int WidestText() const;
    // Where the label draws its text.
    QRect TextRoom() const;
    // The text as it fits there: whole where the measure says it fits.
    QString Shown() const;

    NameSetPtr m_choices;
    QString m_prefix;
    bool m_whole = false;
};

} // namespace platform
