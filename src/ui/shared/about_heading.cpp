#include "ui/shared/about_heading.h"

#include "platform/desktop_identity.h"
#include "platform/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tyx {

namespace {

constexpr int kIconSize = 64;

// Plain text throughout: a copyright naming its holder as "Name <address>" is no markup. The description
// and the licence may run to sentences and are wrapped; the other lines are short and kept whole.
QLabel* PlainLabel(const QString& text, bool wrapped = false) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrapped);
    return label;
}

} // namespace

QWidget* MakeAboutHeading(const QString& program, const QString& name, const QString& description) {
    auto* heading = new QWidget;
    auto* icon = new QLabel;
    icon->setObjectName("aboutIcon");
    icon->setPixmap(ProgramIcon(program).pixmap(kIconSize));

    auto* title = new QLabel(QStringLiteral("<h2>%1</h2>").arg(name.toHtmlEscaped()));
    auto* lines = new QVBoxLayout;
    lines->addWidget(title);
    lines->addWidget(PlainLabel(MessageText(Msg::Version) + QLatin1Char(' ') + QStringLiteral(TYX_VERSION)));
    lines->addWidget(PlainLabel(description, true));
    lines->addSpacing(title->fontMetrics().height());
    lines->addWidget(
        PlainLabel(MessageText(Msg::RunningOnQt) + QLatin1Char(' ') + QLatin1String(qVersion())));
    lines->addWidget(PlainLabel(QStringLiteral(TYX_COPYRIGHT)));
    lines->addWidget(PlainLabel(QStringLiteral(TYX_LICENSE), true));

    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addSpacing(kIconSize / 4);
    layout->addLayout(lines, 1);
    return heading;
}

} // namespace tyx
