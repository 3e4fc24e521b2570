// The tree and list panes, and the form pane when asked, side by side in a frame of their own
// over a generated data folder of 200 stocks in a temporary home (the data folder and the
// settings of the test alone), the tree built and its first folder selected.
#pragma once

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <string>

#include "PicturesTestApp.h"
#include "data/settings/RegData.h"
#include "doc/QuoDoc.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/FormButton.h"
#include "views/ListButton.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

class PanesWindow : public picturestest::WxSuite {
protected:
    void OpenPanes(const char* title, wxSize size, int treeWidth, bool withForm) {
        TheRegData().GetSaveFolder(folder_, 260);
        testenv::WriteGeneratedMaster(folder_, 200);
        ASSERT_TRUE(doc_.Universe().LoadMaster());
        testenv::FillGeneratedQuotes(doc_.Universe());
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, size);
        peers_ = std::make_unique<CTreeListPeers>(doc_);
        tree_ = CreateTreePane(frame_, doc_);
        list_ = CreateListPane(frame_, doc_, peers_.get());
        if (withForm) form_ = CreateFormPane(frame_, doc_, nullptr);
        peers_->SetTreePane(tree_);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(tree_, 0, wxEXPAND);
        sizer->Add(list_, 1, wxEXPAND);
        tree_->SetMinSize(wxSize(treeWidth, -1));
        if (form_) {
            sizer->Add(form_, 0, wxEXPAND);
            form_->SetMinSize(wxSize(260, -1));
        }
        frame_->SetSizer(sizer);
        frame_->Show();
        frame_->Layout();
        tree_->TreeView()->BuildTree(folder_, false);
        tree_->TreeView()->SelectFolder(0, 0);
        wxYield();
    }
    void ClosePanes() {
        list_->Button()->SetPeers(nullptr);
        frame_->Destroy();
        wxYield();
    }

    testenv::TempHome home_;
    std::string folder_;
    CQuoDoc doc_;
    wxFrame* frame_ = nullptr;
    std::unique_ptr<CTreeListPeers> peers_;
    CWinTreeButton* tree_ = nullptr;
    CWinListBase* list_ = nullptr;
    CWinFormButton* form_ = nullptr;
};
