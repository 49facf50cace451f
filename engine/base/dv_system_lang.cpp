// The catalogue of languages, the installed translations and their installation.

#include "engine/base/dv_system.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_locale.h"
#include "engine/base/dv_settingsstore.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// One catalogue row: a locale code, a text direction and an English display name.
struct LanguageRow {
    const char* code;
    int direction;  // 1 right to left
    const char* name;
};

// Rows become the entries of allLanguages in this order. A code may repeat under several names, as
// "az" and "zh_TW" do, so the code alone does not identify a row.
const LanguageRow kLanguages[] = {
    {"ab", 0, "Abkhazian"},
    {"aa", 0, "Afar"},
    {"af_ZA", 0, "Afrikaans"},
    {"sq_AL", 0, "Albanian"},
    {"am", 0, "Amharic"},
    {"ar", 1, "Arabic"},
    {"ar_DZ", 1, "Arabic (Algeria)"},
    {"ar_BH", 1, "Arabic (Bahrain)"},
    {"ar_EG", 1, "Arabic (Egypt)"},
    {"ar_IQ", 1, "Arabic (Iraq)"},
    {"ar_JO", 1, "Arabic (Jordan)"},
    {"ar_KW", 1, "Arabic (Kuwait)"},
    {"ar_LB", 1, "Arabic (Lebanon)"},
    {"ar_LY", 1, "Arabic (Libya)"},
    {"ar_MA", 1, "Arabic (Morocco)"},
    {"ar_OM", 1, "Arabic (Oman)"},
    {"ar_QA", 1, "Arabic (Qatar)"},
    {"ar_SA", 1, "Arabic (Saudi Arabia)"},
    {"ar_SD", 1, "Arabic (Sudan)"},
    {"ar_SY", 1, "Arabic (Syria)"},
    {"ar_TN", 1, "Arabic (Tunisia)"},
    {"ar_AE", 1, "Arabic (Uae)"},
    {"ar_YE", 1, "Arabic (Yemen)"},
    {"hy", 0, "Armenian"},
    {"as", 0, "Assamese"},
    {"ay", 0, "Aymara"},
    {"az", 0, "Azeri"},
    {"az", 0, "Azeri (Cyrillic)"},
    {"az", 0, "Azeri (Latin)"},
    {"ba", 0, "Bashkir"},
    {"eu_ES", 0, "Basque"},
    {"be_BY", 0, "Belarusian"},
    {"bn", 0, "Bengali"},
    {"dz", 0, "Bhutani"},
    {"bh", 0, "Bihari"},
    {"bi", 0, "Bislama"},
    {"br", 0, "Breton"},
    {"bg_BG", 0, "Bulgarian"},
    {"my", 0, "Burmese"},
    {"km", 0, "Cambodian"},
    {"ca_ES", 0, "Catalan"},
    {"zh_TW", 0, "Chinese"},
    {"zh_CN", 0, "Chinese (Simplified)"},
    {"zh_TW", 0, "Chinese (Traditional)"},
    {"zh_HK", 0, "Chinese (Hongkong)"},
    {"zh_MO", 0, "Chinese (Macau)"},
    {"zh_SG", 0, "Chinese (Singapore)"},
    {"zh_TW", 0, "Chinese (Taiwan)"},
    {"co", 0, "Corsican"},
    {"hr_HR", 0, "Croatian"},
    {"cs_CZ", 0, "Czech"},
    {"da_DK", 0, "Danish"},
    {"nl_NL", 0, "Dutch"},
    {"nl_BE", 0, "Dutch (Belgian)"},
    {"en_GB", 0, "English"},
    {"en_GB", 0, "English (U.K.)"},
    {"en_US", 0, "English (U.S.)"},
    {"en_AU", 0, "English (Australia)"},
    {"en_BZ", 0, "English (Belize)"},
    {"en_BW", 0, "English (Botswana)"},
    {"en_CA", 0, "English (Canada)"},
    {"en_CB", 0, "English (Caribbean)"},
    {"en_DK", 0, "English (Denmark)"},
    {"en_IE", 0, "English (Eire)"},
    {"en_JM", 0, "English (Jamaica)"},
    {"en_NZ", 0, "English (New Zealand)"},
    {"en_PH", 0, "English (Philippines)"},
    {"en_ZA", 0, "English (South Africa)"},
    {"en_TT", 0, "English (Trinidad)"},
    {"en_ZW", 0, "English (Zimbabwe)"},
    {"eo", 0, "Esperanto"},
    {"et_EE", 0, "Estonian"},
    {"fo_FO", 0, "Faeroese"},
    {"fa_IR", 0, "Farsi"},
    {"fj", 0, "Fiji"},
    {"fi_FI", 0, "Finnish"},
    {"fr_FR", 0, "French"},
    {"fr_BE", 0, "French (Belgian)"},
    {"fr_CA", 0, "French (Canadian)"},
    {"fr_LU", 0, "French (Luxembourg)"},
    {"fr_MC", 0, "French (Monaco)"},
    {"fr_CH", 0, "French (Swiss)"},
    {"fy", 0, "Frisian"},
    {"gl_ES", 0, "Galician"},
    {"ka_GE", 0, "Georgian"},
    {"de_DE", 0, "German"},
    {"de_AT", 0, "German (Austrian)"},
    {"de_BE", 0, "German (Belgium)"},
    {"de_LI", 0, "German (Liechtenstein)"},
    {"de_LU", 0, "German (Luxembourg)"},
    {"de_CH", 0, "German (Swiss)"},
    {"el_GR", 0, "Greek"},
    {"kl_GL", 0, "Greenlandic"},
    {"gn", 0, "Guarani"},
    {"gu", 0, "Gujarati"},
    {"ha", 0, "Hausa"},
    {"he_IL", 1, "Hebrew"},
    {"hi_IN", 0, "Hindi"},
    {"hu_HU", 0, "Hungarian"},
    {"is_IS", 0, "Icelandic"},
    {"id_ID", 0, "Indonesian"},
    {"ia", 0, "Interlingua"},
    {"ie", 0, "Interlingue"},
    {"iu", 0, "Inuktitut"},
    {"ik", 0, "Inupiak"},
    {"ga_IE", 0, "Irish"},
    {"it_IT", 0, "Italian"},
    {"it_CH", 0, "Italian (Swiss)"},
    {"ja_JP", 0, "Japanese"},
    {"jw", 0, "Javanese"},
    {"kn", 0, "Kannada"},
    {"ks", 0, "Kashmiri"},
    {"ks_IN", 0, "Kashmiri (India)"},
    {"kk", 0, "Kazakh"},
    {"kw_GB", 0, "Kernewek"},
    {"rw", 0, "Kinyarwanda"},
    {"ky", 0, "Kirghiz"},
    {"rn", 0, "Kirundi"},
    {"", 0, "Konkani"},
    {"ko_KR", 0, "Korean"},
    {"ku_TR", 0, "Kurdish"},
    {"lo", 0, "Laothian"},
    {"la", 0, "Latin"},
    {"lv_LV", 0, "Latvian"},
    {"ln", 0, "Lingala"},
    {"lt_LT", 0, "Lithuanian"},
    {"mk_MK", 0, "Macedonian"},
    {"mg", 0, "Malagasy"},
    {"ms_MY", 0, "Malay"},
    {"ml", 0, "Malayalam"},
    {"ms_BN", 0, "Malay (Brunei Darussalam)"},
    {"ms_MY", 0, "Malay (Malaysia)"},
    {"mt_MT", 0, "Maltese"},
    {"", 0, "Manipuri"},
    {"mi", 0, "Maori"},
    {"mr_IN", 0, "Marathi"},
    {"mo", 0, "Moldavian"},
    {"mn", 0, "Mongolian"},
    {"na", 0, "Nauru"},
    {"ne_NP", 0, "Nepali"},
    {"ne_IN", 0, "Nepali (India)"},
    {"nb_NO", 0, "Norwegian (Bokmal)"},
    {"nn_NO", 0, "Norwegian (Nynorsk)"},
    {"oc", 0, "Occitan"},
    {"or", 0, "Oriya"},
    {"om", 0, "(Afan) Oromo"},
    {"ps", 0, "Pashto, Pushto"},
    {"pl_PL", 0, "Polish"},
    {"pt_PT", 0, "Portuguese"},
    {"pt_BR", 0, "Portuguese (Brazilian)"},
    {"pa", 0, "Punjabi"},
    {"qu", 0, "Quechua"},
    {"rm", 0, "Rhaeto-Romance"},
    {"ro_RO", 0, "Romanian"},
    {"ru_RU", 0, "Russian"},
    {"ru_UA", 0, "Russian (Ukraine)"},
    {"sm", 0, "Samoan"},
    {"sg", 0, "Sangho"},
    {"sa", 0, "Sanskrit"},
    {"gd", 0, "Scots Gaelic"},
    {"se_NO", 0, "Northern Sami"},
    {"sr_SR", 0, "Serbian"},
    {"sr_SR", 0, "Serbian (Cyrillic)"},
    {"sr_SR@latin", 0, "Serbian (Latin)"},
    {"sr_YU", 0, "Serbian (Cyrillic)"},
    {"sr_YU@latin", 0, "Serbian (Latin)"},
    {"sh", 0, "Serbo-Croatian"},
    {"st", 0, "Sesotho"},
    {"tn", 0, "Setswana"},
    {"sn", 0, "Shona"},
    {"sd", 0, "Sindhi"},
    {"si", 0, "Sinhalese"},
    {"ss", 0, "Siswati"},
    {"sk_SK", 0, "Slovak"},
    {"sl_SI", 0, "Slovenian"},
    {"so", 0, "Somali"},
    {"es_ES", 0, "Spanish"},
    {"es_AR", 0, "Spanish (Argentina)"},
    {"es_BO", 0, "Spanish (Bolivia)"},
    {"es_CL", 0, "Spanish (Chile)"},
    {"es_CO", 0, "Spanish (Colombia)"},
    {"es_CR", 0, "Spanish (Costa Rica)"},
    {"es_DO", 0, "Spanish (Dominican republic)"},
    {"es_EC", 0, "Spanish (Ecuador)"},
    {"es_SV", 0, "Spanish (El Salvador)"},
    {"es_GT", 0, "Spanish (Guatemala)"},
    {"es_HN", 0, "Spanish (Honduras)"},
    {"es_MX", 0, "Spanish (Mexican)"},
    {"es_ES", 0, "Spanish (Modern)"},
    {"es_NI", 0, "Spanish (Nicaragua)"},
    {"es_PA", 0, "Spanish (Panama)"},
    {"es_PY", 0, "Spanish (Paraguay)"},
    {"es_PE", 0, "Spanish (Peru)"},
    {"es_PR", 0, "Spanish (Puerto Rico)"},
    {"es_UY", 0, "Spanish (Uruguay)"},
    {"es_US", 0, "Spanish (U.S.)"},
    {"es_VE", 0, "Spanish (Venezuela)"},
    {"su", 0, "Sundanese"},
    {"sw_KE", 0, "Swahili"},
    {"sv_SE", 0, "Swedish"},
    {"sv_FI", 0, "Swedish (Finland)"},
    {"tl_PH", 0, "Tagalog"},
    {"tg", 0, "Tajik"},
    {"ta", 0, "Tamil"},
    {"tt", 0, "Tatar"},
    {"te", 0, "Telugu"},
    {"th_TH", 0, "Thai"},
    {"bo", 0, "Tibetan"},
    {"ti", 0, "Tigrinya"},
    {"to", 0, "Tonga"},
    {"ts", 0, "Tsonga"},
    {"tr_TR", 0, "Turkish"},
    {"tk", 0, "Turkmen"},
    {"tw", 0, "Twi"},
    {"ug", 0, "Uighur"},
    {"uk", 0, "Ukrainian"},
    {"ur", 0, "Urdu"},
    {"ur_IN", 0, "Urdu (India)"},
    {"ur_PK", 0, "Urdu (Pakistan)"},
    {"uz", 0, "Uzbek"},
    {"uz", 0, "Uzbek (Cyrillic)"},
    {"uz", 0, "Uzbek (Latin)"},
    {"ca_ES@valencia", 0, "Valencian"},
    {"vi_VN", 0, "Vietnamese"},
    {"vo", 0, "Volapuk"},
    {"cy", 0, "Welsh"},
    {"wo", 0, "Wolof"},
    {"xh", 0, "Xhosa"},
    {"yi", 0, "Yiddish"},
    {"yo", 0, "Yoruba"},
    {"za", 0, "Zhuang"},
    {"zu", 0, "Zulu"},
};

// Translator slots, one per kind; the system owns what it installed.
enum TranslatorKind { TrProgram, TrPlugins, TrQt, TrWidgets, TrKindCount };
// Indexed by TranslatorKind. A null slot means nothing of that kind is installed, and
// loadTranslation fills only null slots.
QTranslator* g_translators[TrKindCount] = {nullptr, nullptr, nullptr, nullptr};

// The translator is taken out of the application before it is deleted. The slot is then reset to
// null, so a later loadTranslation treats the kind as missing and searches for it again.
void releaseTranslator(TranslatorKind kind) {
    if (!g_translators[kind]) return;
    QCoreApplication::removeTranslator(g_translators[kind]);
    delete g_translators[kind];
    g_translators[kind] = nullptr;
}

// Extra translation folders come from the Translations entry of the Paths group, separated by
// semicolons. Empty pieces are dropped, so "a;;b" gives two folders. The group is closed again so
// later reads on the shared settings store do not land inside it.
QStringList userTranslationPaths() {
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup(QStringLiteral("/Paths"));
    const QString value = settings->readEntry(QStringLiteral("/Translations"), QString());
    settings->endGroup();
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// "zh_cn" -> ("zh_cn", "zh_CN"); "en" -> ("en", ""): the country part in both cases.
void languageForms(const QString& language, QString& lower, QString& upper) {
    // Only the first underscore is looked at, so "sr_SR@latin" keeps "SR@latin" as its country
    // part.
    const int i = language.indexOf(QLatin1Char('_'));
    // There is no country form unless at least two characters come before the underscore and at
    // least one after it. "en" and "zh_" come back unchanged with an empty upper form.
    if (i < 2 || language.length() - i < 2) {
        lower = language;
        upper.clear();
        return;
    }
    const QString head = language.left(i + 1);
    const QString country = language.mid(i + 1);
    lower = head + country.toLower();
    upper = head + country.toUpper();
}

// Loads prefix+form+".qm" (the upper-case form as a fallback) into translator.
bool loadForms(QTranslator& translator, const QString& prefix, const QString& lower,
               const QString& upper, const QString& directory) {
    // load gets the directory, so the name is looked up in that folder. The lower form is tried
    // first, for example "qt_zh_cn.qm" and then "qt_zh_CN.qm".
    if (translator.load(prefix + lower + QStringLiteral(".qm"), directory)) return true;
    // Without a country part there is no second try, and a failed first load returns false.
    return !upper.isEmpty() && translator.load(prefix + upper + QStringLiteral(".qm"), directory);
}

}  // namespace

// Rebuilds the list from scratch with one new DV_Locale per catalogue row. Duplicate codes are not
// merged, so the three "az" rows give three entries.
void DV_System::initAllLanguagesList() {
    allLanguages.clear();
    for (const LanguageRow& row : kLanguages) {
        QSharedPointer<DV_Locale> locale(new DV_Locale());
        locale->setCanonical(QString::fromLatin1(row.code));
        locale->setDirection(row.direction);
        locale->setName(QString::fromLatin1(row.name));
        allLanguages.append(locale);
    }
}

// Collects language codes from translation file names. These come from the files getFileList finds
// for "qm" and from the user's folders.
void DV_System::initLanguageList() {
    DV_DEBUG::instance()->printDebug("DV_System::initLanguageList");
    QStringList candidates = getFileList(QStringLiteral("qm"), QStringLiteral("qm"));
    candidates << userTranslationPaths();
    for (const QString& candidate : candidates) {
        // The product word may also stand in a folder name; its last occurrence counts.
        const int p = candidate.lastIndexOf(QLatin1String("zelcad"), -1, Qt::CaseInsensitive);
        // Paths that do not contain the product word are skipped.
        if (p < 0) continue;
        // The code runs from the first underscore after the word to the next dot. A name made of
        // the word followed by "_zh_CN.qm" therefore yields "zh_CN".
        const int u = candidate.indexOf(QLatin1Char('_'), p);
        if (u < 0) continue;
        const int d = candidate.indexOf(QLatin1Char('.'), u);
        if (d < 0) continue;
        const QString code = candidate.mid(u + 1, d - u - 1);
        // The list is appended to and never cleared here. A code already present, compared
        // case-sensitively, is not added twice, so "zh_CN" and "zh_cn" both stay.
        if (!installedLanguages.contains(code, Qt::CaseSensitive)) installedLanguages.append(code);
    }
    DV_DEBUG::instance()->printDebug("DV_System::initLanguageList: OK");
}

// Replaces the installed translators with ones for language, searching the qm directories first
// and the user's folders after them.
void DV_System::loadTranslation(const QString& language, const QString& /*commandLanguage*/) {
    QString lower, upper;
    languageForms(language, lower, upper);
    // The extra widgets catalogue is wanted only for the exact text "zh_cn". "zh_CN" does not
    // match.
    const bool withWidgets = language == QLatin1String("zh_cn");

    // Directory order is search order, so a file in an earlier directory wins over the same file
    // in a later one.
    QStringList directories = getDirectoryList(QStringLiteral("qm"));
    directories << userTranslationPaths();

    // All slots that will be searched are emptied first. The loop relies on null slots to know
    // which kinds are still missing.
    releaseTranslator(TrProgram);
    releaseTranslator(TrPlugins);
    releaseTranslator(TrQt);
    if (withWidgets) releaseTranslator(TrWidgets);

    // Indexed by kind, so the prefixes must stay in the order TrProgram, TrPlugins, TrQt.
    static const char* const kPrefixes[3] = {"zelcad_", "plugins_", "qt_"};
    // One spare translator is reused for every failed load. It is handed over to a slot only when
    // a load succeeds.
    QTranslator* working = new QTranslator();
    // Each kind comes from the first directory that has a loadable file for it.
    for (const QString& directory : directories) {
        for (int kind = TrProgram; kind <= TrQt; ++kind) {
            // A kind already found in an earlier directory is not looked up again.
            if (g_translators[kind]) continue;
            if (loadForms(*working, QLatin1String(kPrefixes[kind]), lower, upper, directory)) {
                QCoreApplication::installTranslator(working);
                g_translators[kind] = working;
                // The loaded translator now belongs to its slot, so a new spare is needed for the
                // remaining kinds.
                working = new QTranslator();
            }
        }
        // Same handover for widgets.qm, which has a fixed name and no language forms.
        if (withWidgets && !g_translators[TrWidgets] &&
            working->load(QStringLiteral("widgets.qm"), directory)) {
            QCoreApplication::installTranslator(working);
            g_translators[TrWidgets] = working;
            working = new QTranslator();
        }
        // The search stops as soon as every wanted kind has been found. The widgets slot counts
        // only when withWidgets is set.
        if (g_translators[TrProgram] && g_translators[TrPlugins] && g_translators[TrQt] &&
            (!withWidgets || g_translators[TrWidgets]))
            break;
    }
    // The last spare was never installed, so it is deleted here. Kinds found in no directory keep
    // a null slot.
    delete working;
}

// For codes that do not start with "en", the language name from QLocale is followed by the
// locale's native language name. When there is an underscore, the country in both forms follows in
// parentheses. Codes starting with "en" get only the country name in parentheses.
QString DV_System::languageDisplayName(const QString& code) {
    const DV_Locale locale(code);
    const bool hasCountry = code.contains(QLatin1Char('_'));
    QString text = QLocale::languageToString(locale.language());
    // The pattern tests only the start of the code, so "en_GB" and "en" take the short form.
    if (!code.contains(QRegularExpression(QStringLiteral("^en")))) {
        text += QLatin1Char(' ') + locale.nativeLanguageName();
        if (hasCountry)
            text += QStringLiteral(" (") + QLocale::countryToString(locale.country()) +
                    QLatin1Char(' ') + locale.nativeCountryName() + QLatin1Char(')');
    } else if (hasCountry) {
        text += QStringLiteral(" (") + QLocale::countryToString(locale.country()) + QLatin1Char(')');
    }
    return text;
}

// Returns exactly four entries in slot order: program, plugins, Qt, widgets. An empty slot gives
// an empty string, so callers can rely on the position of each entry.
QStringList DV_System::installedTranslationFiles() {
    QStringList files;
    for (QTranslator* translator : g_translators)
        files << (translator ? translator->filePath() : QString());
    return files;
}
