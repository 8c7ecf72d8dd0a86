#pragma once

#include <QTabWidget>

/// Tab pages whose tabs are as narrow as their captions allow, as on the
/// desktop the dialog was designed for: Qt's own padding would push the third
/// tab of the settings dialog out of sight.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
};
