// The map window: the decoder's document drawn around its centre, with a
// list of its airports, wheel zoom around the pointer, drag to pan, "Fit
// all", the position under the pointer and saving the view as SVG or PNG.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <string>

#include "map_scene.h"
#include "map_view.h"

class CMapCanvas;

class CMapWindow : public wxDialog {
 public:
  // Reads the document at `xmlPath` once and shows all of it.
  CMapWindow(wxWindow* parent, const wxString& xmlPath);

  const map::Scene& GetScene() const { return m_scene; }
  map::CMapView& GetView();
  wxChoice* GetAirportList() const { return m_airports; }
  wxString GetStatusText() const { return m_status->GetLabel(); }

  // Shows airport `index` of the list (fitted to its extent), or all.
  void ShowAirport(int index);
  void FitAll();
  // Zooms by `factor` around a point of the map area, as the wheel does.
  void ZoomAt(double factor, wxPoint at);
  // Shows the position of a point of the map area in the status line.
  void ShowPosition(wxPoint at);
  // Writes the current view; false (and a message) when it cannot.
  bool SaveSvg(const wxString& path);
  bool SavePng(const wxString& path);

 protected:
  // Asks where to save; the window tests answer themselves.
  virtual bool ChooseSavePath(const wxString& wildcard, const wxString& extension, wxString& path);

 private:
  void OnAirport(wxCommandEvent& event);
  void OnFitAll(wxCommandEvent& event);
  void OnSaveSvg(wxCommandEvent& event);
  void OnSavePng(wxCommandEvent& event);
  void Refresh();

  map::Scene m_scene;
  wxString m_name;
  std::string m_summary;  // what was skipped, shown after the position
  CMapCanvas* m_canvas = nullptr;
  wxChoice* m_airports = nullptr;
  wxStaticText* m_status = nullptr;

  wxDECLARE_EVENT_TABLE();
};
