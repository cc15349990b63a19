#pragma once
// What the open article sheet needs of the staff book ("JournalistFolders" of
// "employee_folders"): folding it away when the sheet comes up.
namespace components::desk {

class StaffBook {
 public:
  virtual ~StaffBook() = default;
  virtual void closeFolders() = 0;
};

}  // namespace components::desk
