#pragma once

// The Paper Config dialog (template 133): the six paper values of the current paper type,
// resolution and cartridge option (colour density, drying time per head pass, paper feed
// adjustment, paper thickness, paper suction, cut method), edited in sliders, edits and a
// list. It reads CurrentPaperConfig when it opens and writes it back only at OK; "Reset To
// Defaults" shows the default row PaperConfigDefaultsIndex without writing anything.

#include "platform/mfc/afxwin.h"
#include "ui/paper_config_controls.h"

class CDlgDetailSetting : public CDialog {
public:
    enum { IDD = 133 };

    explicit CDlgDetailSetting(CWnd* parent = nullptr);
    ~CDlgDetailSetting() override;

    INT_PTR DoModal() override;

    // The edited values and the texts of their edits, in declaration order.
    CString m_strFeedAdjustment;
    int m_nFeedAdjustment = 0;
    CString m_strDryingTime;
    int m_nDryingTime = 0;
    CString m_strPaperThickness;
    int m_nPaperThickness = 0;
    CString m_strCutMethod;
    int m_nCutMethod = 0;
    int m_nSuction = 0;
    CSliderCtrl m_sliderColorDensity;
    CSliderCtrl m_sliderDryingTime;
    CSliderCtrl m_sliderFeedAdjustment;
    CSliderCtrl m_sliderSuction;
    CString m_strColorDensity;
    int m_nColorDensity = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnBnClickedResetToDefaults();
    afx_msg void OnCbnEditchangeCutMethod();
    afx_msg void OnCbnEditupdateCutMethod();
    afx_msg void OnCbnSelchangeCutMethod();
    afx_msg void OnNMOutofmemoryColorDensity(NMHDR* header, LRESULT* result);
    afx_msg void OnNMOutofmemoryDryingTime(NMHDR* header, LRESULT* result);
    afx_msg void OnNMOutofmemoryFeedAdjustment(NMHDR* header, LRESULT* result);
    afx_msg void OnNMOutofmemorySuction(NMHDR* header, LRESULT* result);
    afx_msg void OnNMReleasedcaptureColorDensity(NMHDR* header, LRESULT* result);
    afx_msg void OnNMReleasedcaptureDryingTime(NMHDR* header, LRESULT* result);
    afx_msg void OnNMReleasedcaptureFeedAdjustment(NMHDR* header, LRESULT* result);
    afx_msg void OnNMReleasedcaptureSuction(NMHDR* header, LRESULT* result);
    afx_msg void OnEnUpdateColorDensity();
    afx_msg void OnEnUpdateDryingTime();
    afx_msg void OnEnUpdateFeedAdjustment();
    afx_msg void OnEnUpdatePaperThickness();
    afx_msg void OnNMCustomdrawColorDensity(NMHDR* header, LRESULT* result);
    afx_msg void OnNMCustomdrawDryingTime(NMHDR* header, LRESULT* result);
    afx_msg void OnNMCustomdrawFeedAdjustment(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // A slider with an edit: the value it moves and the edit that shows it.
    struct Slider_With_Edit {
        CSliderCtrl CDlgDetailSetting::*slider;
        int CDlgDetailSetting::*value;
        int edit;
        CString CDlgDetailSetting::*text;
    };
    static const Slider_With_Edit ColorDensitySlider;
    static const Slider_With_Edit DryingTimeSlider;
    static const Slider_With_Edit FeedAdjustmentSlider;

    // An edit with its filter rule, its text and its value.
    struct Filtered_Edit {
        const Paper_Config_Edit_Rule& rule;
        CString CDlgDetailSetting::*text;
        int CDlgDetailSetting::*value;
        CSliderCtrl CDlgDetailSetting::*slider;  // null: no slider follows the value
    };
    static const Filtered_Edit ColorDensityEdit;
    static const Filtered_Edit DryingTimeEdit;
    static const Filtered_Edit FeedAdjustmentEdit;
    static const Filtered_Edit PaperThicknessEdit;

    void ShowValueInEdit(CString& text, int value, int edit);
    static void ApplySliderSettings(CSliderCtrl& slider, const Paper_Config_Slider_Settings& settings, int position);
    void FillCutMethodList();
    void ReportSliderPosition(const Slider_With_Edit& slider);
    void FilterEdit(const Filtered_Edit& edit);
};
