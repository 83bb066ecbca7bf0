/*
 * Runs the Paper Config dialog. OnInitDialog copies six values from CurrentPaperConfig into
 * members and shows them in sliders, edits and the cut method list. While the dialog is open, the
 * handlers keep slider, edit text and member value in step. OnOK copies the members back. Two
 * static tables of member pointers let one ReportSliderPosition serve every slider with an edit,
 * and one FilterEdit serve every edit. Slider notifications push the slider position into its
 * edit. Edit update notifications run the typed text through FilterPaperConfigEdit and push the
 * accepted number into the member and the slider.
 */
#include "ui/dlg_detail_setting.h"

#include <cwchar>

#include "shared/named_value_tables.h"
#include "ui/custom_settings_state.h"
#include "ui/paper_config_defaults.h"
#include "ui/paper_config_edit_filter.h"

// Each entry binds a slider member, its value member, its edit's control id and its text member;
// ReportSliderPosition writes through all four.
const CDlgDetailSetting::Slider_With_Edit CDlgDetailSetting::ColorDensitySlider = {
    &CDlgDetailSetting::m_sliderColorDensity, &CDlgDetailSetting::m_nColorDensity, IDC_COLOR_DENSITY_EDIT,
    &CDlgDetailSetting::m_strColorDensity};
const CDlgDetailSetting::Slider_With_Edit CDlgDetailSetting::DryingTimeSlider = {
    &CDlgDetailSetting::m_sliderDryingTime, &CDlgDetailSetting::m_nDryingTime, IDC_DRYING_TIME_EDIT,
    &CDlgDetailSetting::m_strDryingTime};
const CDlgDetailSetting::Slider_With_Edit CDlgDetailSetting::FeedAdjustmentSlider = {
    &CDlgDetailSetting::m_sliderFeedAdjustment, &CDlgDetailSetting::m_nFeedAdjustment, IDC_FEED_ADJUSTMENT_EDIT,
    &CDlgDetailSetting::m_strFeedAdjustment};

// Each entry ties an edit's filter rule to its text, its value and the slider that follows the
// value.
const CDlgDetailSetting::Filtered_Edit CDlgDetailSetting::ColorDensityEdit = {
    PaperConfigColorDensityRule, &CDlgDetailSetting::m_strColorDensity, &CDlgDetailSetting::m_nColorDensity,
    &CDlgDetailSetting::m_sliderColorDensity};
const CDlgDetailSetting::Filtered_Edit CDlgDetailSetting::DryingTimeEdit = {
    PaperConfigDryingTimeRule, &CDlgDetailSetting::m_strDryingTime, &CDlgDetailSetting::m_nDryingTime,
    &CDlgDetailSetting::m_sliderDryingTime};
const CDlgDetailSetting::Filtered_Edit CDlgDetailSetting::FeedAdjustmentEdit = {
    PaperConfigFeedAdjustmentRule, &CDlgDetailSetting::m_strFeedAdjustment, &CDlgDetailSetting::m_nFeedAdjustment,
    &CDlgDetailSetting::m_sliderFeedAdjustment};
// Paper thickness has no slider, so FilterEdit moves nothing for it.
const CDlgDetailSetting::Filtered_Edit CDlgDetailSetting::PaperThicknessEdit = {
    PaperConfigPaperThicknessRule, &CDlgDetailSetting::m_strPaperThickness, &CDlgDetailSetting::m_nPaperThickness,
    nullptr};

// The suction slider has no custom-draw entry, so only a released capture updates its value.
BEGIN_MESSAGE_MAP(CDlgDetailSetting, CDialog)
    ON_BN_CLICKED(IDC_RESET_TO_DEFAULTS, &CDlgDetailSetting::OnBnClickedResetToDefaults)
    ON_CBN_EDITCHANGE(IDC_CUT_METHOD_LIST, &CDlgDetailSetting::OnCbnEditchangeCutMethod)
    ON_CBN_EDITUPDATE(IDC_CUT_METHOD_LIST, &CDlgDetailSetting::OnCbnEditupdateCutMethod)
    ON_CBN_SELCHANGE(IDC_CUT_METHOD_LIST, &CDlgDetailSetting::OnCbnSelchangeCutMethod)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_COLOR_DENSITY_SLIDER, &CDlgDetailSetting::OnNMOutofmemoryColorDensity)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_DRYING_TIME_SLIDER, &CDlgDetailSetting::OnNMOutofmemoryDryingTime)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_FEED_ADJUSTMENT_SLIDER, &CDlgDetailSetting::OnNMOutofmemoryFeedAdjustment)
    ON_NOTIFY(NM_OUTOFMEMORY, IDC_SUCTION_SLIDER, &CDlgDetailSetting::OnNMOutofmemorySuction)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COLOR_DENSITY_SLIDER, &CDlgDetailSetting::OnNMReleasedcaptureColorDensity)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_DRYING_TIME_SLIDER, &CDlgDetailSetting::OnNMReleasedcaptureDryingTime)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_FEED_ADJUSTMENT_SLIDER, &CDlgDetailSetting::OnNMReleasedcaptureFeedAdjustment)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SUCTION_SLIDER, &CDlgDetailSetting::OnNMReleasedcaptureSuction)
    ON_EN_UPDATE(IDC_COLOR_DENSITY_EDIT, &CDlgDetailSetting::OnEnUpdateColorDensity)
    ON_EN_UPDATE(IDC_DRYING_TIME_EDIT, &CDlgDetailSetting::OnEnUpdateDryingTime)
    ON_EN_UPDATE(IDC_FEED_ADJUSTMENT_EDIT, &CDlgDetailSetting::OnEnUpdateFeedAdjustment)
    ON_EN_UPDATE(IDC_PAPER_THICKNESS_EDIT, &CDlgDetailSetting::OnEnUpdatePaperThickness)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_COLOR_DENSITY_SLIDER, &CDlgDetailSetting::OnNMCustomdrawColorDensity)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_DRYING_TIME_SLIDER, &CDlgDetailSetting::OnNMCustomdrawDryingTime)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_FEED_ADJUSTMENT_SLIDER, &CDlgDetailSetting::OnNMCustomdrawFeedAdjustment)
END_MESSAGE_MAP()

CDlgDetailSetting::CDlgDetailSetting(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDetailSetting::~CDlgDetailSetting() = default;

INT_PTR CDlgDetailSetting::DoModal()
{
    return CDialog::DoModal();
}

// On load, DDV_MaxChars sets each edit's typing limit; on save, a longer text fails, and
// UpdateData(TRUE) then returns FALSE, which OnOK relies on.
void CDlgDetailSetting::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FEED_ADJUSTMENT_EDIT, m_strFeedAdjustment);
    DDV_MaxChars(dx, m_strFeedAdjustment, PaperConfigFeedAdjustmentLimit);
    DDX_Text(dx, IDC_DRYING_TIME_EDIT, m_strDryingTime);
    DDV_MaxChars(dx, m_strDryingTime, PaperConfigDryingTimeLimit);
    DDX_Text(dx, IDC_PAPER_THICKNESS_EDIT, m_strPaperThickness);
    DDV_MaxChars(dx, m_strPaperThickness, PaperConfigPaperThicknessLimit);
    // The cut method text is exchanged, but m_nCutMethod is kept from the list's selection index,
    // not from this string.
    DDX_CBString(dx, IDC_CUT_METHOD_LIST, m_strCutMethod);
    DDX_Control(dx, IDC_COLOR_DENSITY_SLIDER, m_sliderColorDensity);
    DDX_Control(dx, IDC_DRYING_TIME_SLIDER, m_sliderDryingTime);
    DDX_Control(dx, IDC_FEED_ADJUSTMENT_SLIDER, m_sliderFeedAdjustment);
    DDX_Control(dx, IDC_SUCTION_SLIDER, m_sliderSuction);
    DDX_Text(dx, IDC_COLOR_DENSITY_EDIT, m_strColorDensity);
    DDV_MaxChars(dx, m_strColorDensity, PaperConfigColorDensityLimit);
}

// The member gets the text before the edit does; setting the edit's text then runs that edit's
// filter.
void CDlgDetailSetting::ShowValueInEdit(CString& text, int value, int edit)
{
    text.Format(L"%d", value);
    SetDlgItemTextW(edit, text);
}

void CDlgDetailSetting::ApplySliderSettings(CSliderCtrl& slider, const Paper_Config_Slider_Settings& settings,
                                            int position)
{
    // The range is set before the position so that SetPos clamps to the new range rather than to
    // the old one.
    slider.SetRange(settings.minimum, settings.maximum, settings.redraw_on_range);
    slider.SetTicFreq(settings.tick_frequency);
    slider.SetPageSize(PaperConfigSliderPageSize);
    slider.SetPos(position);
}

void CDlgDetailSetting::FillCutMethodList()
{
    SendDlgItemMessageW(IDC_CUT_METHOD_LIST, CB_RESETCONTENT);
    // Rows are read until the first empty name; each row is inserted at its own index, so list
    // index and table row agree.
    for (int row = 0; RASTER_CUT_METHOD_TABLE[row].name[0] != L'\0'; ++row)
        SendDlgItemMessageW(IDC_CUT_METHOD_LIST, CB_INSERTSTRING, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(RASTER_CUT_METHOD_TABLE[row].name));
    // A stored cut method outside the rows selects none and keeps its value.
    SendDlgItemMessageW(IDC_CUT_METHOD_LIST, CB_SETCURSEL, static_cast<WPARAM>(m_nCutMethod));
}

BOOL CDlgDetailSetting::OnInitDialog()
{
    // Loads the controls from the still empty texts, which sets the edits' typing limits.
    CDialog::OnInitDialog();

    m_nCutMethod = CurrentPaperConfig.adjustmode;
    m_nFeedAdjustment = CurrentPaperConfig.feedoffset;
    m_nColorDensity = CurrentPaperConfig.inkdensity;
    m_nDryingTime = CurrentPaperConfig.delaytime;
    m_nPaperThickness = CurrentPaperConfig.paperthick;
    m_nSuction = CurrentPaperConfig.vacuum;

    // Every text set below runs its edit's filter at once, so a stored value outside its
    // range is corrected while the dialog opens.
    ApplySliderSettings(m_sliderColorDensity, PaperConfigColorDensitySlider, m_nColorDensity);
    ShowValueInEdit(m_strColorDensity, m_nColorDensity, IDC_COLOR_DENSITY_EDIT);
    ApplySliderSettings(m_sliderDryingTime, PaperConfigDryingTimeSlider, m_nDryingTime);
    ShowValueInEdit(m_strDryingTime, m_nDryingTime, IDC_DRYING_TIME_EDIT);
    ApplySliderSettings(m_sliderFeedAdjustment, PaperConfigFeedAdjustmentSlider, m_nFeedAdjustment);
    ShowValueInEdit(m_strFeedAdjustment, m_nFeedAdjustment, IDC_FEED_ADJUSTMENT_EDIT);
    ApplySliderSettings(m_sliderSuction, PaperConfigSuctionSlider, m_nSuction);
    // The list is filled only after m_nCutMethod has been set, because filling it also selects
    // that index.
    FillCutMethodList();
    ShowValueInEdit(m_strPaperThickness, m_nPaperThickness, IDC_PAPER_THICKNESS_EDIT);
    return TRUE;
}

void CDlgDetailSetting::OnBnClickedResetToDefaults()
{
    // The index comes from the Custom Properties dialog, which names no row for a paper type
    // or cartridge option outside its ranges; then the values shown stay as they are.
    const RASTER_Paper_Settings* defaults = PaperConfigDefaultsRow(PaperConfigDefaultsIndex);
    // The defaults row is null when the index names no row; then nothing is changed.
    if (!defaults)
        return;
    m_nColorDensity = defaults->inkdensity;
    m_nDryingTime = defaults->delaytime;
    m_nFeedAdjustment = defaults->feedoffset;
    m_nSuction = defaults->vacuum;
    m_nCutMethod = defaults->adjustmode;
    m_nPaperThickness = defaults->paperthick;

    ShowValueInEdit(m_strColorDensity, m_nColorDensity, IDC_COLOR_DENSITY_EDIT);
    // The slider takes m_nColorDensity as it stands after the edit's filter ran in the call
    // before.
    ApplySliderSettings(m_sliderColorDensity, PaperConfigColorDensitySlider, m_nColorDensity);
    ShowValueInEdit(m_strDryingTime, m_nDryingTime, IDC_DRYING_TIME_EDIT);
    ApplySliderSettings(m_sliderDryingTime, PaperConfigDryingTimeSlider, m_nDryingTime);
    SetDlgItemTextW(IDC_DRYING_TIME_EDIT, m_strDryingTime);
    ShowValueInEdit(m_strFeedAdjustment, m_nFeedAdjustment, IDC_FEED_ADJUSTMENT_EDIT);
    ApplySliderSettings(m_sliderFeedAdjustment, PaperConfigFeedAdjustmentSlider, m_nFeedAdjustment);
    ApplySliderSettings(m_sliderSuction, PaperConfigSuctionSlider, m_nSuction);
    // Refilling the list selects the reset cut method.
    FillCutMethodList();
    ShowValueInEdit(m_strPaperThickness, m_nPaperThickness, IDC_PAPER_THICKNESS_EDIT);
}

// The list has no edit field, so its edit notifications do not come in practice.
void CDlgDetailSetting::OnCbnEditchangeCutMethod()
{
    UpdateData(TRUE);
}

void CDlgDetailSetting::OnCbnEditupdateCutMethod()
{
    UpdateData(TRUE);
}

void CDlgDetailSetting::OnCbnSelchangeCutMethod()
{
    // With no selection CB_GETCURSEL returns CB_ERR, so m_nCutMethod becomes -1.
    m_nCutMethod = static_cast<int>(SendDlgItemMessageW(IDC_CUT_METHOD_LIST, CB_GETCURSEL));
}

void CDlgDetailSetting::ReportSliderPosition(const Slider_With_Edit& slider)
{
    // The member pointers pick this dialog's slider, value, edit and text for whichever entry was
    // passed.
    const int position = (this->*slider.slider).GetPos();
    // The value is set before the edit text, so the filter that the new text runs can still change
    // the value afterwards.
    this->*slider.value = position;
    wchar_t text[100];
    std::swprintf(text, std::size(text), L"%d", position);
    SetDlgItemTextW(slider.edit, text);
    this->*slider.text = text;
}

// The out-of-memory notifications are only acknowledged; nothing is changed.
void CDlgDetailSetting::OnNMOutofmemoryColorDensity(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CDlgDetailSetting::OnNMOutofmemoryDryingTime(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CDlgDetailSetting::OnNMOutofmemoryFeedAdjustment(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CDlgDetailSetting::OnNMOutofmemorySuction(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CDlgDetailSetting::OnNMReleasedcaptureColorDensity(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(ColorDensitySlider);
    *result = 0;
}

void CDlgDetailSetting::OnNMReleasedcaptureDryingTime(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(DryingTimeSlider);
    *result = 0;
}

void CDlgDetailSetting::OnNMReleasedcaptureFeedAdjustment(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(FeedAdjustmentSlider);
    *result = 0;
}

// Suction has no edit; its value follows the slider only when a mouse drag or click ends.
void CDlgDetailSetting::OnNMReleasedcaptureSuction(NMHDR*, LRESULT* result)
{
    m_nSuction = m_sliderSuction.GetPos();
    *result = 0;
}

// Every repaint of a slider with an edit rewrites the edit from the slider, so the values
// follow keyboard moves of those sliders too.
void CDlgDetailSetting::OnNMCustomdrawColorDensity(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(ColorDensitySlider);
    *result = 0;
}

void CDlgDetailSetting::OnNMCustomdrawDryingTime(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(DryingTimeSlider);
    *result = 0;
}

void CDlgDetailSetting::OnNMCustomdrawFeedAdjustment(NMHDR*, LRESULT* result)
{
    ReportSliderPosition(FeedAdjustmentSlider);
    *result = 0;
}

// Runs inside the edit's own text change. Setting the edit's text here runs this filter
// again on the new text before the call returns, so a cut or a replaced number settles
// there, and this pass then goes on with the number it decided.
void CDlgDetailSetting::FilterEdit(const Filtered_Edit& edit)
{
    UpdateData(TRUE);  // an edit beyond its limit has been reported; the text is filtered anyway
    const CString text = this->*edit.text;
    const Edit_Filter_Decision decision = FilterPaperConfigEdit(text.str(), edit.rule);
    switch (decision.action) {
    case Edit_Filter_Action::keep:
        return;
    case Edit_Filter_Action::clear:
        (this->*edit.text).Empty();
        UpdateData(FALSE);
        return;
    case Edit_Filter_Action::cut:
        // The nested filter run on the cut text settles the value, so this pass stops here.
        SetDlgItemTextW(edit.rule.edit, text.Left(static_cast<int>(decision.cut_length)));
        return;
    case Edit_Filter_Action::replace:
        SetDlgItemTextW(edit.rule.edit, decision.replacement_text);
        break;
    case Edit_Filter_Action::accept:
        break;
    }
    // Reached only on accept or replace; decision.value is the number the filter settled on.
    this->*edit.value = decision.value;
    if (edit.slider)
        (this->*edit.slider).SetPos(decision.value);
    if (edit.rule.caret_to_end) {
        // After a replace, the nested run's UpdateData has already refreshed the text member, so
        // this is the replacement's length.
        const int end = (this->*edit.text).GetLength();
        // Start and end are both the text length, which puts the caret after the last character;
        // EM_SCROLLCARET then brings it into view.
        SendDlgItemMessageW(edit.rule.edit, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendDlgItemMessageW(edit.rule.edit, EM_SCROLLCARET);
    }
}

void CDlgDetailSetting::OnEnUpdateColorDensity()
{
    FilterEdit(ColorDensityEdit);
}

void CDlgDetailSetting::OnEnUpdateDryingTime()
{
    FilterEdit(DryingTimeEdit);
}

void CDlgDetailSetting::OnEnUpdateFeedAdjustment()
{
    FilterEdit(FeedAdjustmentEdit);
}

void CDlgDetailSetting::OnEnUpdatePaperThickness()
{
    FilterEdit(PaperThicknessEdit);
}

void CDlgDetailSetting::OnOK()
{
    // When a text is longer than its limit, the dialog stays open and CurrentPaperConfig is not
    // touched.
    if (!UpdateData(TRUE))
        return;
    CurrentPaperConfig.adjustmode = m_nCutMethod;
    CurrentPaperConfig.feedoffset = m_nFeedAdjustment;
    CurrentPaperConfig.inkdensity = m_nColorDensity;
    CurrentPaperConfig.delaytime = m_nDryingTime;
    CurrentPaperConfig.paperthick = m_nPaperThickness;
    // m_nSuction holds the slider position as of the last released capture, or the opening or
    // reset value.
    CurrentPaperConfig.vacuum = m_nSuction;
    // EndDialog is called directly, so the members are not read from the controls a second time.
    EndDialog(IDOK);
}

void CDlgDetailSetting::OnCancel()
{
    // Cancel writes nothing, so CurrentPaperConfig keeps the values it had when the dialog opened.
    CDialog::OnCancel();
}
