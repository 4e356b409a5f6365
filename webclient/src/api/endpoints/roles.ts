import { id } from './central';
import { realm } from './realm';

type Json = Record<string, unknown>;
type Id = string | number;

export const listUsers = () => realm.get<Json[]>('/api/users');
export const listRoles = (all = false) => realm.get<Json[]>('/api/roles', all ? { all: 1 } : undefined);
export const startViewAsRole = (body: Json) => realm.post<Json>('/api/roles/view-as', body);
export const stopViewAsRole = () => realm.delete('/api/roles/view-as');
export const listAdminUsers = () => realm.get<Json[]>('/api/admin/users');
export const listAdminRoles = () => realm.get<Json[]>('/api/admin/roles');
export const createRole = (body: Json) => realm.post<Json>('/api/admin/roles', body);
export const updateRole = (roleId: Id, body: Json) => realm.put<Json>(`/api/admin/roles/${id(roleId)}`, body);
export const deleteRole = (roleId: Id) => realm.delete(`/api/admin/roles/${id(roleId)}`);
export const uploadRoleIcon = (roleId: Id, form: FormData) => realm.post<Json>(`/api/admin/roles/${id(roleId)}/icon`, form);
export const deleteRoleIcon = (roleId: Id) => realm.delete(`/api/admin/roles/${id(roleId)}/icon`);
export const listRoleCategories = () => realm.get<Json[]>('/api/admin/role-categories');
export const createRoleCategory = (body: Json) => realm.post<Json>('/api/admin/role-categories', body);
