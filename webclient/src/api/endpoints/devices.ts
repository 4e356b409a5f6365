import { central, id } from './central';

type Json = Record<string, unknown>;

export const registerDevice = (record: Json) => central.post<{ device: Json }>('/api/devices/register', record);
export const listDevices = () => central.get<{ devices: Json[] }>('/api/devices');
export const renameDevice = (deviceId: string | number, deviceName: string) => central.patch<{ device: Json }>(`/api/devices/${id(deviceId)}`, { deviceName });
export const approveDevice = (deviceId: string | number, body: Json = {}) => central.post(`/api/devices/${id(deviceId)}/approve`, body);
export const revokeDevice = (deviceId: string | number) => central.post(`/api/devices/${id(deviceId)}/revoke`, {});
export const deviceProofOptions = (deviceId: string | number) => central.post<Json>(`/api/devices/${id(deviceId)}/proof/options`, {});
export const deviceProofVerify = (deviceId: string | number, credential: unknown) => central.post(`/api/devices/${id(deviceId)}/proof/verify`, { credential });
export const deviceProtectionOptions = (deviceId: string | number) => central.post<Json>(`/api/devices/${id(deviceId)}/protection/options`, {});
export const deviceProtectionVerify = (deviceId: string | number, credential: unknown) => central.post(`/api/devices/${id(deviceId)}/protection/verify`, { credential });
