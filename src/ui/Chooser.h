#pragma once

#include <QComboBox>

// A chooser whose entries are acted on only when the user picks one: from its open list (click or
// Return), where picking the entry already shown counts too. Closed, it changes on no key and no wheel
// turn, as each step would act: the arrow keys, Page Up and Down, Home and End open its list instead,
// typed letters are left to the window. Listen to activated, never to the current index.
class Chooser : public QComboBox
{
    Q_OBJECT
public:
    explicit Chooser(QWidget* parent = nullptr);

    // Wide enough for the entries' usual texts; narrower windows shrink it down to minimumSizeHint.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int comfortableWidth = 192;
    static constexpr int narrowestWidth = 120;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
