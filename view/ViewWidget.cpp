// Placeholder until this module is built.
#include "view/ViewWidget.h"
ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) { setObjectName("view"); }
