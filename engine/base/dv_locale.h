#pragma once
// One language as the system lists it: a Qt locale plus the code it is listed under,
// its English name and its writing direction.

#include <QLocale>
#include <QString>

class DV_Locale : public QLocale {
public:
    DV_Locale();
    // The Qt locale comes from the canonicalised name; code, name and direction stay unset.
    explicit DV_Locale(const QString& name);
    virtual ~DV_Locale();

    virtual void setCanonical(const QString& code);
    virtual void setDirection(int direction);
    virtual void setName(const QString& name);
    // English language and country of the Qt locale, e.g. "German (Germany)".
    virtual QString toString() const;

    QString getCanonical() const { return m_canonical; }
    QString getName() const { return m_name; }
    int getDirection() const { return m_direction; }

    // "zh_cn" -> "zh_CN", "EN" -> "en"; a country part that is not two letters is dropped
    // ("sr_SR@latin" -> "sr").
    static QString canonicaliseName(const QString& name);

private:
    QString m_canonical;
    QString m_name;
    int m_direction = 0;  // 0 left to right, 1 right to left
};
