#pragma once

#include <QWidget>

// The spinner work window.
class frmSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit frmSpinner(QWidget *parent = nullptr);
};
