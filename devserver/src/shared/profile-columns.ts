// The profile columns that central accounts and realm users both keep.
export interface ProfileColumns {
  display_name: string | null;
  avatar: string | null;
  banner: string | null;
  bio: string | null;
  status: string;
  custom_status_text: string | null;
}
