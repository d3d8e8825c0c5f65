#pragma once

#include <QWidget>

// The writer work window.
class Mirelda final : public QWidget
{
    Q_OBJECT

public:
    explicit Mirelda(QWidget *parent = nullptr);
};
